#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/scene/Need.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

struct Target
{
    int hits = 0;
};

// A component whose hooks a test fills in; counts how far each hook got.
class Asker : public engine::Component
{
public:
    std::function<void(Asker&)> onUpdate, onLateUpdate;
    int updatesDone = 0;

protected:
    void OnUpdate() override
    {
        if (onUpdate)
            onUpdate(*this);
        ++updatesDone;
    }
    void OnLateUpdate() override
    {
        if (onLateUpdate)
            onLateUpdate(*this);
    }
};

std::vector<std::string> Warnings(const engine::LogCapture& capture)
{
    std::vector<std::string> out;
    for (const engine::LogRecord& r : capture.Records())
        if (r.level != engine::LogLevel::Debug)
            out.push_back(r.text);
    return out;
}

} // namespace

// Scene data a hook can do without: the hook skips that piece, goes on, and the log says once per
// component and hook which object went without what.
TEST(Need, AMissingPieceIsLoggedOncePerComponentAndHookAndTheHookGoesOn)
{
    engine::HeadlessEngine headless;
    engine::LogCapture capture;
    Target* none = nullptr;
    Target there;
    int skipped = 0;
    auto ask = [&](Asker& self) {
        if (Target* t = engine::Need(self, none, "Target::scr"))
            ++t->hits;
        else
            ++skipped;
        if (Target* t = engine::Need(self, &there, "the other target"))
            ++t->hits;
    };
    Asker& a = headless.ActiveScene().Create("Road").Add<Asker>();
    Asker& b = headless.ActiveScene().Create("Road").Add<Asker>();
    a.onUpdate = ask;
    a.onLateUpdate = ask;
    b.onUpdate = ask;
    headless.RunFrames(3);

    EXPECT_EQ(skipped, 9);
    EXPECT_EQ(there.hits, 9);
    EXPECT_EQ(a.updatesDone, 3);
    EXPECT_EQ(Warnings(capture), (std::vector<std::string>{"OnUpdate on Road: Target::scr is missing",
                                                           "OnUpdate on Road: Target::scr is missing",
                                                           "OnLateUpdate on Road: Target::scr is missing"}));
}

// What a hook cannot do without ends the hook where it is met, once logged; the next hooks run.
TEST(Need, MustEndsTheHookLogsOnceAndTheFrameGoesOn)
{
    engine::HeadlessEngine headless;
    engine::LogCapture capture;
    Target* none = nullptr;
    int after = 0;
    Asker& bad = headless.ActiveScene().Create("Camera").Add<Asker>();
    Asker& good = headless.ActiveScene().Create("Car").Add<Asker>();
    bad.onUpdate = [&](Asker& self) {
        ++engine::Must(self, none, "GameManager::scr").hits;
        ++after;
    };
    headless.RunFrames(4);

    EXPECT_EQ(after, 0);
    EXPECT_EQ(bad.updatesDone, 0);
    EXPECT_EQ(good.updatesDone, 4);
    EXPECT_EQ(Warnings(capture), std::vector<std::string>{"OnUpdate on Camera: GameManager::scr is missing"});

    Target t;
    EXPECT_EQ(&engine::Must(bad, &t, "a target"), &t);
    EXPECT_THROW(engine::Must(bad, none, "outside"), engine::MissingReference);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "outside a hook on Camera: outside is missing"), 1);
}
