/*
 * Checks where RectTransform puts rectangles on a 720 x 1280 screen with the origin at the lower
 * left. Make fills in the layout fields, which are in reference units, and WorldRect turns them
 * into pixels through the parents' rectangles and scales and the canvas scale factor. The main
 * test runs a table of builders, each under its own canvas; the others cover the local rectangle,
 * resizing under stretched anchors and a change of screen size.
 */
#include <functional>

#include "UiFixture.h"

using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;

namespace {

struct LayoutCase
{
    const char* what;
    // Builds the objects under the canvas and returns the one to measure.
    std::function<RectTransform&(UiFixture&, SceneObject& canvas)> build;
    // Left, bottom, width and height in screen pixels, thus after the scale factor of 2.
    Rect wantPixels;
};

// Adds the component itself, so the object must not come from Box, which has already added one.
// The returned reference lets a case go on to change the transform.
RectTransform& Make(SceneObject& o, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos,
                    glm::vec2 size)
{
    auto& rt = o.Add<RectTransform>();
    rt.anchorMin = aMin;
    rt.anchorMax = aMax;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

using RectLayout = UiFixture;

} // namespace

// The canvas is 720 x 1280 pixels at scale 2: 360 x 640 reference units.
TEST_F(RectLayout, PlacesRectanglesByAnchorsPivotSizeAndScale)
{
    canvasObject.Get<engine::Canvas>()->scaleFactor = 2.0f;
    const glm::vec2 c(0.5f), lo(0.0f), hi(1.0f);
    const LayoutCase cases[] = {
        {"centred",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             // The pivot lands on the canvas centre (180, 320); minus half the size that gives
             // (130, 295), and times 2 it is (260, 590).
             return Make(f.scene.Create("a", cv), c, c, c, {0, 0}, {100, 50});
         },
         {260, 590, 200, 100}},
        {"bottom-left corner with an offset",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             return Make(f.scene.Create("a", cv), lo, lo, lo, {10, 20}, {100, 50});
         },
         {20, 40, 200, 100}},
        {"top-right corner, pivot top-right, offset inwards",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             // The pivot sits at (350, 620), and the rectangle extends left and down from it to
             // (250, 570), or (500, 1140) in pixels.
             return Make(f.scene.Create("a", cv), hi, hi, hi, {-10, -20}, {100, 50});
         },
         {500, 1140, 200, 100}},
        {"stretched with margins",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             // With anchors apart, sizeDelta is added to the distance between them: 360 - 20 = 340
             // wide and 640 - 40 = 600 high, which leaves margins of 10 and 20 units.
             return Make(f.scene.Create("a", cv), lo, hi, c, {0, 0}, {-20, -40});
         },
         {20, 40, 680, 1200}},
        {"bar along the top",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             // The anchors are apart in x and together in y, so the width follows the canvas while
             // 100 is the full height. The pivot at the top makes the bar hang down from y = 640
             // to 540.
             return Make(f.scene.Create("a", cv), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
         },
         {0, 1080, 720, 200}},
        {"nested: upper-right quarter of a parent",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             SceneObject& parent = f.scene.Create("p", cv);
             Make(parent, lo, lo, lo, {100, 100}, {200, 200});
             // Anchors are fractions of the direct parent, which spans 100 to 300 units on both
             // axes: 0.5 to 1 gives 200 to 300.
             return Make(f.scene.Create("a", parent), c, hi, c, {0, 0}, {0, 0});
         },
         {400, 400, 200, 200}},
        {"local scale shrinks around a centred pivot",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             RectTransform& rt = Make(f.scene.Create("a", cv), c, c, c, {0, 0}, {100, 50});
             // The pivot (180, 320) stays put while the size halves to 50 x 25, so the corner
             // moves in to (155, 307.5).
             rt.GetTransform().localScale = glm::vec3(0.5f);
             return rt;
         },
         {310, 615, 100, 50}},
        {"local scale grows away from a corner pivot",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             RectTransform& rt = Make(f.scene.Create("a", cv), lo, lo, lo, {10, 20}, {100, 50});
             rt.GetTransform().localScale = glm::vec3(2.0f);
             return rt;
         },
         {20, 40, 400, 200}},
        {"a scaled parent scales its child's size and place",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             SceneObject& parent = f.scene.Create("p", cv);
             // The parent shrinks to 100 x 100 with its corner at (130, 270). The child starts at
             // that corner and becomes 10 x 10 units, or 20 pixels.
             Make(parent, c, c, c, {0, 0}, {200, 200}).GetTransform().localScale = glm::vec3(0.5f);
             return Make(f.scene.Create("a", parent), lo, lo, lo, {0, 0}, {20, 20});
         },
         {260, 540, 20, 20}},
        {"zero scale collapses onto the pivot",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             RectTransform& rt = Make(f.scene.Create("a", cv), c, c, c, {0, 0}, {100, 50});
             // The size is gone but the position must remain: the pivot (180, 320) in pixels.
             rt.GetTransform().localScale = glm::vec3(0.0f);
             return rt;
         },
         {360, 640, 0, 0}},
        {"local position moves the pivot",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             RectTransform& rt = Make(f.scene.Create("a", cv), c, c, c, {0, 0}, {100, 50});
             // Is added to the anchored position, in reference units: (130 + 5, 295 - 5) times 2
             // is (270, 580). The z value has no effect on the rectangle.
             rt.GetTransform().localPosition = {5, -5, 42};
             return rt;
         },
         {270, 580, 200, 100}},
        {"an object without a RectTransform fills its parent",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             SceneObject& group = f.scene.Create("group", cv);
             return Make(f.scene.Create("a", group), lo, lo, lo, {10, 20}, {100, 50});
         },
         {20, 40, 200, 100}},
        {"the canvas's own fields are ignored",
         [&](UiFixture& f, SceneObject& cv) -> RectTransform& {
             // The child still gets the whole screen, so neither this position and size nor the
             // scale of 3 below may reach it.
             RectTransform& own = Make(cv, c, c, c, {50, 50}, {10, 10});
             own.GetTransform().localScale = glm::vec3(3.0f);
             return Make(f.scene.Create("a", cv), lo, hi, c, {0, 0}, {0, 0});
         },
         {0, 0, 720, 1280}},
    };
    for (const LayoutCase& lc : cases)
    {
        SCOPED_TRACE(lc.what);
        // Each case gets a fresh canvas object (the first is the fixture's).
        SceneObject& cv = MakeCanvas(lc.what, 0, 2.0f);
        RectTransform& rt = lc.build(*this, cv);
        ExpectRect(rt.WorldRect(), lc.wantPixels);
    }
}

TEST_F(RectLayout, LocalRectIsAroundThePivotInReferenceUnits)
{
    canvasObject.Get<engine::Canvas>()->scaleFactor = 2.0f;
    // The size is 360 - 60 = 300 by 640 - 40 = 600. A quarter of the width lies left of the pivot
    // and the whole height below it, hence (-75, -600); the canvas scale of 2 is left out.
    RectTransform& rt = Make(scene.Create("a", canvasObject), glm::vec2(0.0f), glm::vec2(1.0f), {0.25f, 1.0f},
                             {0, 0}, {-60, -40});
    ExpectRect(rt.LocalRect(), {-75, -600, 300, 600});
}

TEST_F(RectLayout, SetSizeAccountsForStretchedAnchors)
{
    SceneObject& parent = Box("parent", canvasObject, {0, 0}, {400, 300});
    RectTransform& rt =
        Make(scene.Create("a", parent), {0.0f, 0.5f}, {1.0f, 0.5f}, glm::vec2(0.5f), {0, 0}, {0, 0});
    rt.SetSize(250, 80);
    // In x the anchors already span the parent's 400, so 250 is stored as 250 - 400 = -150. In y
    // they coincide and 80 is stored unchanged.
    EXPECT_EQ(rt.sizeDelta, glm::vec2(-150, 80));
    ExpectRect(rt.LocalRect(), {-125, -40, 250, 80});
    rt.Stretch();
    ExpectRect(rt.WorldRect(), {0, 0, 400, 300});
}

TEST_F(RectLayout, FollowsScreenChangesWithoutRelayoutCalls)
{
    RectTransform& rt = Make(scene.Create("a", canvasObject), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100});
    ExpectRect(rt.WorldRect(), {620, 0, 100, 100});
    // Only the screen is changed; the same rt must answer anew, with its left edge going from 720
    // - 100 to 1080 - 100.
    headless.GetEngine().screen = {1080, 1920, 160.0f};
    ExpectRect(rt.WorldRect(), {980, 0, 100, 100});
}
