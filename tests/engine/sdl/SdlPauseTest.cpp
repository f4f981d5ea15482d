/*
 * Takes a platform and an engine through a press, a move to the background and the return, then
 * checks the pause callbacks and the pointer edges a component sees. SDL events enter through
 * HandleEvent, WaitWhilePaused follows each of the two switches, and RunFrame lets the probe look
 * at the input.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/sdl/SdlPlatform.h"
#include "support/TestWindow.h"

namespace {
SDL_Event Event(Uint32 type)
{
    SDL_Event e{};
    e.type = type;
    return e;
}

// Latches the pointer edges, which last for one frame: a flag once set stays true until the test
// clears it.
struct PointerProbe : engine::Component
{
    bool sawUp = false;
    bool sawDown = false;
    void OnUpdate() override
    {
        sawUp = sawUp || GetInput().PointerUp();
        sawDown = sawDown || GetInput().PointerDown();
    }
};
} // namespace

// Going to the background with a finger down: the game is told about the pause, and the first frame
// back sees the finger let go (a held draw or throttle must not stick).
TEST(SdlPause, BackgroundTellsTheGameAndReleasesAHeldPointer)
{
    engine::SdlPlatform platform(testsupport::TestWindowDef());
    if (!testsupport::OpenWindow(platform))
        return;
    engine::Engine engine(platform);
    platform.Install(engine);
    std::vector<bool> pauses;
    engine.applicationPause.AddListener([&pauses](bool paused) { pauses.push_back(paused); });
    PointerProbe& probe = engine.scene.Create("probe").Add<PointerProbe>();

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 100;
    engine::RunFrame(engine);
    platform.HandleEvent(engine, press);
    engine::RunFrame(engine);
    ASSERT_TRUE(engine.input.PointerHeld());

    platform.HandleEvent(engine, Event(SDL_APP_DIDENTERBACKGROUND));
    ASSERT_TRUE(platform.Paused());
    // The platform is still paused here, so this call has to return by itself for the test to
    // reach the foreground event.
    platform.WaitWhilePaused(engine);
    platform.HandleEvent(engine, Event(SDL_APP_DIDENTERFOREGROUND));
    platform.WaitWhilePaused(engine);
    ASSERT_FALSE(platform.Paused());
    // The press before the pause has already set this flag; cleared, it speaks only of the frame
    // after the return. No button-up event is ever sent, so sawUp can only come from the pause.
    probe.sawDown = false;
    engine::RunFrame(engine);

    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(probe.sawUp) << "the first frame back sees the release";
    EXPECT_FALSE(probe.sawDown) << "and no new press";
    EXPECT_FALSE(engine.input.PointerHeld());
}
