/*
 * Checks how browser mouse, touch and key events become engine input. WebInput converts CSS
 * positions to device pixels and decides which finger or mouse button owns the single pointer,
 * then passes the result to an Input object. The tests feed events by hand and call BeginFrame
 * between steps, since PointerDown and PointerUp hold only for the frame in which they happen.
 */
#include <gtest/gtest.h>

#include "engine/web/WebInput.h"

namespace {
// A 360 x 640 CSS pixel canvas at a device pixel ratio of 2.
engine::WebInput Phone()
{
    engine::WebInput w;
    // Device pixels come first, then CSS pixels; their ratio, 720 / 360, gives the factor of 2.
    w.SetSizes(720, 1280, 360.0, 640.0);
    return w;
}
} // namespace

TEST(WebInput, CssPixelsBecomeDevicePixelsWithYUp)
{
    const engine::WebInput w = Phone();
    // The factor applies first and then y is flipped against the height of 1280: (90, 160) becomes
    // (180, 320), then (180, 960).
    const struct
    {
        glm::vec2 css, screen;
    } cases[] = {
        {{0, 0}, {0, 1280}},     // top left of the canvas
        {{360, 640}, {720, 0}},  // bottom right
        {{90, 160}, {180, 960}}, // a quarter in from the top left
        {{180.5f, 0}, {361, 1280}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.css.x << "," << c.css.y);
        EXPECT_EQ(w.ToScreen(c.css), c.screen);
    }
}

TEST(WebInput, FirstFingerIsThePointerAndOthersDoNotMoveIt)
{
    engine::WebInput w = Phone();
    engine::Input in;
    in.BeginFrame();
    // The number after the input is the finger's id, by which later moves and releases are
    // matched.
    w.TouchBegan(in, 7, {100, 100});
    EXPECT_TRUE(in.PointerDown());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(200, 1080));

    in.BeginFrame();
    w.TouchBegan(in, 9, {300, 600}); // a second finger
    w.TouchMoved(in, 9, {310, 610});
    EXPECT_FALSE(in.PointerDown());
    EXPECT_EQ(in.PointerPosition(), glm::vec2(200, 1080)) << "only the first finger drives the pointer";
    w.TouchMoved(in, 7, {120, 80});
    EXPECT_EQ(in.PointerPosition(), glm::vec2(240, 1120));

    in.BeginFrame();
    w.TouchEnded(in, 9, {310, 610});
    EXPECT_TRUE(in.PointerHeld()) << "lifting the second finger keeps the first one's press";
    w.TouchEnded(in, 7, {120, 80});
    EXPECT_TRUE(in.PointerUp());
    EXPECT_FALSE(in.PointerHeld());

    in.BeginFrame();
    w.TouchBegan(in, 9, {10, 10}); // every finger lifted: the next one is the pointer again
    EXPECT_TRUE(in.PointerDown());
}

TEST(WebInput, MouseAndFingerNeverPressTwice)
{
    engine::WebInput w = Phone();
    engine::Input in;
    in.BeginFrame();
    w.TouchBegan(in, 1, {50, 50});
    // Must be ignored while a finger owns the pointer, and so must the release that follows.
    w.MouseDown(in, {50, 50}); // a browser's mouse event made from the same touch
    w.MouseUp(in, {50, 50});
    EXPECT_TRUE(in.PointerHeld()) << "the mouse must not release the finger's press";
    w.TouchEnded(in, 1, {50, 50});
    EXPECT_FALSE(in.PointerHeld());

    in.BeginFrame();
    w.MouseDown(in, {20, 20});
    w.TouchBegan(in, 2, {30, 30});
    w.TouchMoved(in, 2, {40, 40});
    // Still the mouse position: (20 * 2, 1280 - 20 * 2).
    EXPECT_EQ(in.PointerPosition(), glm::vec2(40, 1240)) << "a finger while the mouse is held is no pointer";
    w.MouseUp(in, {25, 25});
    EXPECT_TRUE(in.PointerUp());
    // The release carries its own position, and the pointer moves there.
    EXPECT_EQ(in.PointerPosition(), glm::vec2(50, 1230));
}

TEST(WebInput, ReleaseAllLetsGoAndForgetsFingers)
{
    engine::WebInput w = Phone();
    engine::Input in;
    in.BeginFrame();
    w.TouchBegan(in, 3, {100, 100});
    w.ReleaseAll(in);
    EXPECT_FALSE(in.PointerHeld());
    // A new frame clears the release made by ReleaseAll, so a PointerUp seen below could only come
    // from the forgotten finger.
    in.BeginFrame();
    w.TouchMoved(in, 3, {150, 150}); // the lost finger's moves mean nothing now
    w.TouchEnded(in, 3, {150, 150});
    EXPECT_FALSE(in.PointerUp());
    w.MouseDown(in, {10, 10});
    EXPECT_TRUE(in.PointerDown()) << "the mouse works again after a release";
}

TEST(WebInput, KeyCodesMapToEngineKeys)
{
    using engine::Key;
    // Codes must match in full and in case, and function keys count only from F1 to F12. Anything
    // else gives Unknown, while both Enter keys share Return.
    const struct
    {
        const char* code;
        Key key;
    } cases[] = {
        {"KeyA", Key::A},           {"KeyZ", Key::Z},        {"Digit0", Key::Num0},
        {"Digit9", Key::Num9},      {"F1", Key::F1},         {"F12", Key::F12},
        {"F13", Key::Unknown},      {"F0", Key::Unknown},    {"Fx", Key::Unknown},
        {"Escape", Key::Escape},    {"Enter", Key::Return},  {"NumpadEnter", Key::Return},
        {"Space", Key::Space},      {"ArrowUp", Key::Up},    {"ShiftRight", Key::RightShift},
        {"Keya", Key::Unknown},     {"KeyAB", Key::Unknown}, {"", Key::Unknown},
        {"MetaLeft", Key::Unknown},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(engine::WebInput::MapKey(c.code), c.key);
    }
}
