/*
 * Feeds hand-built SDL events to SdlInput and checks what the engine's Input reports: mouse and
 * first finger share one pointer, in pixels with y up, and key codes map to engine keys. The
 * pointer tests share a fixture whose Input keeps its state from event to event, so BeginFrame is
 * called between steps to drop the press edge of the step before. The last test leaves SDL events
 * aside and takes a press and release through AlertPanel to SdlServices, which holds the chosen
 * action back until it is delivered.
 */
#include <gtest/gtest.h>

#include "engine/device/AlertPanel.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlServices.h"

namespace {
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so motion and button share storage: only the member that belongs to
    // the type may be filled.
    if (type == SDL_MOUSEMOTION)
    {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    }
    else
    {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A high-DPI window: 360 x 640 window units, 720 x 1280 pixels.
class SdlInputTest : public ::testing::Test
{
protected:
    void SetUp() override { sdl.SetSizes(360, 640, 720, 1280); }
    engine::SdlInput sdl;
    engine::Input input;
};

TEST_F(SdlInputTest, MouseIsThePointerInPixelsWithYUp)
{
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 40), input);
    EXPECT_TRUE(input.PointerDown());
    // Window units count from the top left: (10, 40) doubles to (20, 80) pixels, and y is then
    // measured from the bottom, 1280 - 80 = 1200.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(20.0f, 1280.0f - 80.0f));
    input.BeginFrame();
    sdl.Handle(Mouse(SDL_MOUSEMOTION, 100, 320), input);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 320), input);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(200.0f, 640.0f));
}

TEST_F(SdlInputTest, TouchIsAlsoThePointerAndNeverArrivesTwice)
{
    // The finger, then the mouse events a driver may still make from it: one press only.
    sdl.Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f), input);
    // The same spot as the finger, 0.25 * 360 = 90 and 0.75 * 640 = 480, under the id SDL gives to
    // mouse events it makes from touches.
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 90, 480, SDL_TOUCH_MOUSEID), input);
    EXPECT_TRUE(input.PointerDown());
    // 0.25 * 720 = 180 and 1280 - 0.75 * 1280 = 320.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(180.0f, 320.0f)); // 0..1 of the window, y flipped
    ASSERT_EQ(input.TouchCount(), 1);
    // SDL's own finger id 77 is not passed on; the first finger is numbered 0.
    EXPECT_EQ(input.Touches()[0].fingerId, 0);

    // A second finger is a touch, not the pointer; the pointer follows the first finger only.
    input.multiTouchEnabled = true;
    input.BeginFrame();
    sdl.Handle(Finger(SDL_FINGERDOWN, 91, 0.9f, 0.1f), input);
    sdl.Handle(Finger(SDL_FINGERMOTION, 91, 0.8f, 0.1f), input);
    EXPECT_FALSE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(180.0f, 320.0f));
    // Finger 91 is still down here: the pointer must go up with the first finger and not jump to
    // the one that remains.
    sdl.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f), input);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
}

TEST(SdlInputKeys, MapToEngineKeys)
{
    // Letters and digits are tried at both ends of their ranges. Two SDL keys may share one engine
    // key, as Escape and the back button do, and a key without a counterpart gives Unknown.
    const std::pair<SDL_Keycode, engine::Key> cases[] = {
        {SDLK_a, engine::Key::A},
        {SDLK_z, engine::Key::Z},
        {SDLK_0, engine::Key::Num0},
        {SDLK_9, engine::Key::Num9},
        {SDLK_F12, engine::Key::F12},
        {SDLK_ESCAPE, engine::Key::Escape},
        {SDLK_AC_BACK, engine::Key::Escape},
        {SDLK_LEFT, engine::Key::Left},
        {SDLK_RCTRL, engine::Key::RightControl},
        {SDLK_CAPSLOCK, engine::Key::Unknown},
    };
    for (const auto& [sdlKey, want] : cases)
    {
        SCOPED_TRACE(SDL_GetKeyName(sdlKey));
        EXPECT_EQ(engine::SdlInput::MapKey(sdlKey), want);
    }
}

TEST(AlertPanel, AnswersOnlyWhenPressAndReleaseHitTheSameButton)
{
    engine::SdlServices services("/tmp");
    std::vector<std::string> ran;
    services.ShowAlert(
        {"Title", "Message", "Yes", "Later", [&] { ran.push_back("yes"); }, [&] { ran.push_back("later"); }});
    const auto layout = engine::AlertPanel::LayoutFor(720, 1280);
    engine::AlertPanel panel;
    engine::SdlServices::Button answer{};
    panel.Press(layout, layout.positive.Center());
    EXPECT_FALSE(panel.Release(layout, layout.neutral.Center(), answer)) << "slid off to the other button";
    panel.Press(layout, layout.positive.Center());
    ASSERT_TRUE(panel.Release(layout, layout.positive.Center(), answer));
    // Answer takes the alert down at once but leaves its action waiting; DeliverAnswers is what
    // runs it.
    services.Answer(answer);
    EXPECT_TRUE(ran.empty()) << "actions wait for the start of the next frame";
    EXPECT_EQ(services.StandingAlert(), nullptr);
    services.DeliverAnswers();
    EXPECT_EQ(ran, std::vector<std::string>{"yes"});
}
} // namespace
