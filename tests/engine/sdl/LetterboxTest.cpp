#include <gtest/gtest.h>

#include "engine/sdl/Letterbox.h"
#include "engine/sdl/SdlInput.h"

namespace {
struct LetterboxCase
{
    const char* what;
    int width, height;
    engine::PixelRect want;
};
} // namespace

TEST(Letterbox, KeepsThePortraitShapeCentred)
{
    const LetterboxCase cases[] = {
        {"the design size fills the window", 720, 1280, {0, 0, 720, 1280}},
        {"high DPI: twice the size", 1440, 2560, {0, 0, 1440, 2560}},
        {"wider: bars left and right", 1000, 800, {275, 0, 450, 800}},
        {"landscape full screen", 1920, 1080, {656, 0, 608, 1080}},
        {"taller: bars above and below", 720, 1600, {0, 160, 720, 1280}},
        {"odd sizes round to the nearest pixel", 101, 1000, {0, 410, 101, 180}},
        {"a one-pixel window stays one pixel", 1, 1, {0, 0, 1, 1}},
        {"nothing to draw on counts as one pixel", 0, 0, {0, 0, 1, 1}},
    };
    for (const LetterboxCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const engine::PixelRect got = engine::Letterbox(c.width, c.height);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_LE(got.x + got.width, std::max(1, c.width)) << "inside the drawable";
        EXPECT_LE(got.y + got.height, std::max(1, c.height));
    }
}

namespace {
SDL_Event Button(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
    return e;
}
} // namespace

// A landscape window of 1000 x 800 shows the game in the middle 450 x 800: the pointer counts from the
// picture's corner, and the bars beside it take no presses.
TEST(Letterbox, PointerCountsFromThePictureAndTheBarsTakeNoPress)
{
    engine::SdlInput sdl;
    engine::Input input;
    sdl.SetSizes(1000, 800, 1000, 800);
    sdl.SetViewport(engine::Letterbox(1000, 800));

    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, 100, 400), input);
    EXPECT_FALSE(input.PointerDown()) << "a press on the left bar";
    sdl.Handle(Button(SDL_MOUSEBUTTONUP, 100, 400), input);
    EXPECT_FALSE(input.PointerUp()) << "nor its release";

    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, 500, 100), input);
    ASSERT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(225.0f, 700.0f));

    // A drag out over the right bar slides along the picture's edge and is let go there.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 990, move.motion.y = 300;
    sdl.Handle(move, input);
    EXPECT_EQ(input.PointerPosition(), glm::vec2(449.0f, 500.0f));
    input.BeginFrame();
    sdl.Handle(Button(SDL_MOUSEBUTTONUP, 990, 300), input);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(449.0f, 500.0f));

    // Fingers alike: one landing on the bar is no touch.
    input.BeginFrame();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 5, finger.tfinger.x = 0.99f, finger.tfinger.y = 0.5f;
    sdl.Handle(finger, input);
    EXPECT_FALSE(input.PointerDown());
    EXPECT_EQ(input.TouchCount(), 0);
}
