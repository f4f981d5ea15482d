/*
 * A component asks the device services for a haptic, a link and an alert from its update, and the
 * test reads back what the headless services recorded instead of doing. Pressing an alert button
 * from the test only queues the answer, and the matching callback runs in the next frame that is
 * run. The platform and memory size set on the services are what game code reads back through the
 * engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"

namespace {
// Asks the device for things from inside a hook, as game code does.
struct Asker : engine::Component
{
    std::vector<std::string>* out = nullptr;
    void OnUpdate() override
    {
        // Frames count from 0, so of the two frames run below only the second gets past this
        // check, and the haptic is recorded with frame 1.
        if (GetTime().frameCount != 1)
            return;
        engine::AppServices& app = GetEngine().App();
        app.PlayHaptic(engine::HapticKind::MediumImpact);
        app.OpenURL("https://velkoris.example/privacy");
        engine::Log::Warning("Asker", "asked");
        app.ShowAlert(
            {"Important", "Read this.", "ACCEPT", "Terms of Use",
             [this] { out->push_back("accepted in frame " + std::to_string(GetTime().frameCount)); },
             [this] { out->push_back("terms"); }});
    }
};
} // namespace

TEST(Headless, RecordsWhatWasAskedAndAnswersDialogsOnTheMainThreadNextFrame)
{
    std::vector<std::string> answers;
    engine::HeadlessEngine h;
    h.Services().platform = engine::RuntimePlatform::Android;
    h.Services().systemMemoryMB = 3000;
    // The pointer must be set before frames run, because the alert callbacks write through it.
    h.ActiveScene().Create("asker").Add<Asker>().out = &answers;
    h.RunFrames(2);

    ASSERT_EQ(h.Services().haptics.size(), 1u);
    EXPECT_EQ(h.Services().haptics[0].kind, engine::HapticKind::MediumImpact);
    EXPECT_EQ(h.Services().haptics[0].frame, 1);
    EXPECT_EQ(h.Services().urlsOpened, (std::vector<std::string>{"https://velkoris.example/privacy"}));
    ASSERT_EQ(h.Services().alertsShown.size(), 1u);
    EXPECT_EQ(h.Services().alertsShown[0].positiveLabel, "ACCEPT");
    EXPECT_EQ(h.Services().OpenAlerts(), 1);
    bool logged = false;
    for (const engine::LogRecord& r : h.LogLines())
        logged = logged || (r.tag == "Asker" && r.text == "asked" && r.level == engine::LogLevel::Warning);
    EXPECT_TRUE(logged);

    // The third frame has number 2, so the delivered text reads "accepted in frame 2".
    EXPECT_TRUE(h.Services().Answer(engine::HeadlessServices::AlertButton::Positive));
    EXPECT_TRUE(answers.empty()) << "answers wait for the start of a frame";
    h.RunFrames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"accepted in frame 2"}));
    // The first answer closed the only open alert, so a second press finds nothing and returns
    // false.
    EXPECT_FALSE(h.Services().Answer(engine::HeadlessServices::AlertButton::Neutral)) << "no dialog stands";
    EXPECT_EQ(h.GetEngine().App().Platform(), engine::RuntimePlatform::Android);
    EXPECT_EQ(h.GetEngine().App().SystemMemoryMB(), 3000);
}
