#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/AutoPlayer.h"
#include "app/InputRecorder.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/headless/HeadlessPlatform.h"

namespace {

// A back end whose every answer differs from the platform's defaults, and that counts what reached it.
class Answering : public engine::HeadlessPlatform
{
public:
    int renders = 0, frameEnds = 0, waits = 0;
    double FrameSeconds() override { return 0.25; }
    bool CanRender() const override { return true; }
    void Render(engine::Engine&) override { ++renders; }
    void EndFrame(engine::Engine&) override { ++frameEnds; }
    bool Paused() const override { return true; }
    void WaitWhilePaused(engine::Engine&) override { ++waits; }
    bool QuitRequested() const override { return true; }
};

} // namespace

// The bot and the recorder stand between the engine and the back end: what they do not take over, the
// back end answers and does, as if they were not there.
TEST(PlatformWrapper, TheBackEndAnswersEverythingAWrapperDoesNotTakeOver)
{
    engine::HeadlessEngine headless;
    const std::function<std::unique_ptr<engine::Platform>(engine::Platform&)> wrappers[] = {
        [](engine::Platform& inner) { return std::make_unique<app::AutoPlayer>(inner); },
        [](engine::Platform& inner) { return std::make_unique<app::InputRecorder>(inner); },
    };
    const char* names[] = {"bot", "recorder"};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(names[i]);
        Answering back;
        const std::unique_ptr<engine::Platform> wrapper = wrappers[i](back);
        EXPECT_EQ(wrapper->FrameSeconds(), 0.25);
        EXPECT_EQ(&wrapper->Services(), &back.Services());
        EXPECT_TRUE(wrapper->CanRender());
        EXPECT_TRUE(wrapper->Paused());
        EXPECT_TRUE(wrapper->QuitRequested());
        wrapper->Render(headless.GetEngine());
        wrapper->EndFrame(headless.GetEngine());
        wrapper->WaitWhilePaused(headless.GetEngine());
        EXPECT_EQ(back.renders, 1);
        EXPECT_EQ(back.frameEnds, 1);
        EXPECT_EQ(back.waits, 1);
    }
}
