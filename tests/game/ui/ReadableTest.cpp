// The kit's rim for large texts and the safe area that keeps pop-ups on the screen.
#include "KitFixture.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/KeepInside.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "game/ui/ReadableText.h"

using StandardAssets::ReadableText;

namespace {

// Makes a root object with a rect and a canvas, the parent under which the tests hang their texts
// and elements.
engine::SceneObject& Canvas(engine::Scene& scene)
{
    engine::SceneObject& c = scene.Create("Canvas");
    c.Add<engine::RectTransform>();
    c.Add<engine::Canvas>();
    return c;
}

// Adds a "GO!" text of the given size and colour under the parent and returns the text component;
// the tests reach the rest of the object, such as its outline, through Object().
engine::Text& TextAt(engine::Scene& scene, engine::SceneObject& parent, glm::vec2 at, glm::vec2 size, int fontSize,
                     engine::Color color)
{
    engine::SceneObject& o = scene.Create("Text", &parent);
    auto& rect = o.Add<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    auto& t = o.Add<engine::Text>();
    t.text = "GO!";
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

} // namespace

class Readable : public kittest::KitFixture
{
};

TEST_F(Readable, ContrastFollowsTheUsualRule)
{
    using C = engine::Color;
    // The ratio is (lighter + 0.05) / (darker + 0.05) on luminances, so white on black gives 1.05
    // / 0.05 = 21, and two equal colours give 1.
    EXPECT_NEAR(ReadableText::Contrast(C::White(), C::Black()), 21.0, 1e-9);
    EXPECT_NEAR(ReadableText::Contrast(C::Black(), C::White()), 21.0, 1e-9) << "either order";
    EXPECT_NEAR(ReadableText::Contrast(C(0.5f, 0.5f, 0.5f), C(0.5f, 0.5f, 0.5f)), 1.0, 1e-9);
    // Mid grey (0.5 in sRGB, luminance 0.214) against white: 1.05 / 0.264.
    EXPECT_NEAR(ReadableText::Contrast(C(0.5f, 0.5f, 0.5f), C::White()), 1.05 / (0.21404 + 0.05), 1e-3);
    // Full red is 1 in linear light too, so its luminance is exactly the red channel's weight.
    EXPECT_NEAR(ReadableText::Luminance(C(1, 0, 0)), 0.2126, 1e-9);
}

// A rim is given by font size: at 48 Apply adds one, at 22 it returns null and leaves the object
// without an Outline.
TEST_F(Readable, LargeTextsGetARimThatStandsOutFromTheirLetters)
{
    engine::SceneObject& canvas = Canvas(Scene());
    struct Case
    {
        engine::Color ink;
        const char* what;
    };
    const Case cases[] = {
        {engine::Color::White(), "white on a mint sky"},
        {engine::Color(1.0f, 0.25f, 0.3f), "red, on yellow"},
        {engine::Color(0.05f, 0.1f, 0.4f), "dark blue"},
        {engine::Color(1.0f, 0.85f, 0.1f), "yellow"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::Text& t = TextAt(Scene(), canvas, {0, 0}, {300, 100}, 48, c.ink);
        ReadableText* rim = ReadableText::Apply(t);
        ASSERT_NE(rim, nullptr);
        const engine::Outline* outline = t.Object().Get<engine::Outline>();
        ASSERT_NE(outline, nullptr);
        // The rim colour is not fixed in the test, since it depends on the ink; what must hold is
        // a contrast of at least 4.5 against the letters.
        EXPECT_GE(ReadableText::Contrast(c.ink, outline->effectColor), 4.5)
            << "the rim the letters stand on, whatever their colour";
        EXPECT_EQ(outline->effectColor.a, 1.0f);
        EXPECT_GE(outline->width, 2.5f);
    }
    // Small texts keep their look.
    engine::Text& small = TextAt(Scene(), canvas, {0, 0}, {300, 100}, 22, engine::Color::White());
    EXPECT_EQ(ReadableText::Apply(small), nullptr);
    EXPECT_EQ(small.Object().Get<engine::Outline>(), nullptr);
}

TEST_F(Readable, TheRimFollowsTheTextsColourAndIsDrawnAllRoundUnderIt)
{
    engine::SceneObject& canvas = Canvas(Scene());
    engine::Text& t = TextAt(Scene(), canvas, {0, 0}, {300, 100}, 80, engine::Color::White());
    ReadableText::Apply(t);
    // The rim colour is updated as frames run, so a frame has to pass after each change of the
    // text's colour before the outline or the draw list is read.
    Frames(1);
    const engine::Color dark = t.Object().Get<engine::Outline>()->effectColor;
    // White letters on a rim darker than 0.05 have a contrast above 1.05 / 0.10 = 10.5.
    EXPECT_LT(ReadableText::Luminance(dark), 0.05);
    // A feedback word turns dark blue: its rim turns light by the next frame.
    t.color = engine::Color(0.05f, 0.1f, 0.4f);
    Frames(1);
    // The dark blue has a luminance of about 0.018, so a rim above 0.8 gives a contrast of more
    // than 0.85 / 0.068, about 12.5.
    EXPECT_GT(ReadableText::Luminance(t.Object().Get<engine::Outline>()->effectColor), 0.8);

    // Eight copies around the letters, drawn before them, faded with them.
    t.color = engine::Color(1.0f, 1.0f, 1.0f, 0.5f);
    Frames(1);
    std::vector<engine::UIDrawItem> copies;
    // Points into items below, so it is good just as long as that vector is left unchanged; the
    // rim's items are copied out.
    const engine::UIDrawItem* letters = nullptr;
    const std::vector<engine::UIDrawItem> items = engine::CollectUIDrawList(Scene());
    for (const engine::UIDrawItem& item : items)
        if (item.graphic == &t)
        {
            if (item.shadow)
                copies.push_back(item);
            else
                letters = &item;
        }
    ASSERT_NE(letters, nullptr);
    ASSERT_EQ(copies.size(), 8u);
    EXPECT_EQ(&items.back(), letters) << "the letters come last, over their rim";
    // WidthFor answers in the text's own units, while the item rectangles are already scaled, so
    // the width is multiplied by the item's scale before comparing.
    const float width = ReadableText::WidthFor(80) * letters->scale.x;
    for (const engine::UIDrawItem& c : copies)
    {
        const float dx = c.rect.x - letters->rect.x, dy = c.rect.y - letters->rect.y;
        // The distance is the same for all eight copies: a diagonal one is moved by about 0.707 of
        // the width on each axis, not by the full width on both.
        EXPECT_NEAR(std::hypot(dx, dy), width, 1e-3f);
        // The rim colour itself is opaque; its copies take the text's alpha, 1 x 0.5 = 0.5.
        EXPECT_NEAR(c.color.a, 0.5f, 1e-6f);
    }
}

// No frame is run here: the element is moved and the draw list collected straight away, so
// KeepInside has to act when the layout is read, not in a later update.
TEST_F(Readable, KeepInsideShrinksAndMovesAnElementIntoTheSafeArea)
{
    const engine::Screen s = engine::Camera::CurrentScreen();
    const glm::vec2 screen(static_cast<float>(s.width), static_cast<float>(s.height));
    engine::SceneObject& canvas = Canvas(Scene());
    engine::SceneObject& pill = Scene().Create("Pill", &canvas);
    auto& rect = pill.Add<engine::RectTransform>();
    rect.sizeDelta = {180, 100};
    // A child that reaches past the pill (a rim) counts too.
    engine::Text& inner = TextAt(Scene(), pill, {0, 0}, {200, 100}, 40, engine::Color::White());
    auto& keep = pill.Add<engine::KeepInside>();
    const float canvasScale = canvas.Get<engine::Canvas>()->ScaleFactor();
    const engine::Rect safe = keep.SafeArea(canvasScale, screen);

    struct Case
    {
        glm::vec2 at;
        float scale;
        const char* what;
    };
    // Anchored positions are in canvas units and the screen is in pixels, hence the division by
    // the canvas scale. Near the right edge, the 200 wide text at scale 1.5 reaches 150 from its
    // centre, which is 50 past the edge when the centre is 100 short of it. On the left it reaches
    // 100 from a centre 60 inside, so 40 past.
    const float half = 0.5f * screen.x / canvasScale;
    const Case cases[] = {
        {{0, 0}, 1.0f, "in the middle, left alone"},
        {{half - 100.0f, 0}, 1.5f, "bouncing by the right edge"},
        {{-half + 60.0f, 0}, 1.0f, "over the left edge"},
        {{0, 0}, 6.0f, "grown wider than the screen"},
        {{0, 0.5f * screen.y / canvasScale}, 1.0f, "over the top"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        rect.anchoredPosition = c.at;
        pill.transform.localScale = {c.scale, c.scale, 1.0f};
        // Without this flag a text missing from the draw list would pass, because the checks
        // inside the loop would not run.
        bool found = false;
        for (const engine::UIDrawItem& item : engine::CollectUIDrawList(Scene()))
            if (item.graphic == &inner && !item.shadow)
            {
                found = true;
                EXPECT_GE(item.rect.x, safe.x - 0.01f);
                EXPECT_LE(item.rect.xMax(), safe.xMax() + 0.01f);
                EXPECT_GE(item.rect.y, safe.y - 0.01f);
                EXPECT_LE(item.rect.yMax(), safe.yMax() + 0.01f);
                // Presses and local points agree with the picture.
                const engine::Rect world = inner.Object().Get<engine::RectTransform>()->WorldRect();
                EXPECT_NEAR(world.x, item.rect.x, 0.01f);
                EXPECT_NEAR(world.width, item.rect.width, 0.01f);
            }
        EXPECT_TRUE(found);
    }
    // In the middle at rest it is exactly where its layout puts it.
    rect.anchoredPosition = {0, 0};
    pill.transform.localScale = {1, 1, 1};
    // With the component off, WorldRect gives the plain layout to compare with. The comparison is
    // exact: an element that already fits must not pick up even a rounding difference.
    keep.SetEnabled(false);
    const engine::Rect free = inner.Object().Get<engine::RectTransform>()->WorldRect();
    keep.SetEnabled(true);
    EXPECT_EQ(inner.Object().Get<engine::RectTransform>()->WorldRect().x, free.x);
}

TEST_F(Readable, AnObjectStyledTwiceDrawsItsNewestShadow)
{
    engine::SceneObject& canvas = Canvas(Scene());
    engine::Text& t = TextAt(Scene(), canvas, {0, 0}, {300, 100}, 20, engine::Color::White());
    auto& old = t.Object().Add<engine::Shadow>();
    old.SetEnabled(false); // what styling again leaves behind
    auto& now = t.Object().Add<engine::Shadow>();
    now.effectColor = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
    int shadows = 0;
    for (const engine::UIDrawItem& item : engine::CollectUIDrawList(Scene()))
        if (item.graphic == &t && item.shadow)
        {
            ++shadows;
            // The text and the shadow colour are both opaque, so fading with the text leaves the
            // effect colour as it was set.
            EXPECT_EQ(item.color, now.effectColor);
        }
    EXPECT_EQ(shadows, 1);
}
