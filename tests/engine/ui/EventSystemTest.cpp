/*
 * Checks how pointer input finds its target and which handlers hear of it. A raycast lists the
 * graphics under a point, topmost first; from the top one, events go up the parents to the nearest
 * enabled handler of their kind. The handlers here write what they receive into a shared log, so a
 * test compares the full sequence of events with the expected one. Input is given through the
 * headless engine, and tests that press, move and release separately run a frame after each step.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Text.h"

using engine::Image;
using engine::SceneObject;

namespace {

using Log = std::vector<std::string>;

// Takes all three pointer events and logs each as its object's name and the event. It keeps a
// reference to the log, which must stay alive as long as events can arrive.
class AllHandler : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler
{
public:
    explicit AllHandler(Log& out) : log(out) {}
    // Optional extra action for a test to run in the middle of a tap, between up and click.
    std::function<void()> onUp;
    void OnPointerDown(const engine::PointerEventData&) override { log.push_back(Object().name + ".Down"); }
    void OnPointerUp(const engine::PointerEventData&) override
    {
        log.push_back(Object().name + ".Up");
        // Calling an empty std::function throws, hence the check. The call comes last because the
        // action may destroy this very object.
        if (onUp)
            onUp();
    }
    void OnPointerClick(const engine::PointerEventData&) override { log.push_back(Object().name + ".Click"); }

private:
    Log& log;
};

// Logs the object that was hit next to its own, since an event may reach a handler above the
// graphic under the pointer.
class DownHandler : public engine::Component, public engine::IPointerDownHandler
{
public:
    explicit DownHandler(Log& out) : log(out) {}
    void OnPointerDown(const engine::PointerEventData& d) override
    {
        log.push_back(Object().name + ".Down@" + d.hitObject->name);
    }

private:
    Log& log;
};

// Has no down handler, so tests can see whether a click depends on one.
class ClickHandler : public engine::Component, public engine::IPointerClickHandler
{
public:
    explicit ClickHandler(Log& out) : log(out) {}
    void OnPointerClick(const engine::PointerEventData&) override { log.push_back(Object().name + ".Click"); }

private:
    Log& log;
};

// The pointer world: an event system, and a canvas with a full-screen "back" image and a "front"
// image at 100..300 inside the group object "frontGroup".
struct PointerWorld : UiWorld
{
    engine::EventSystem& events = scene.Create("EventSystem").Add<engine::EventSystem>();
    Log log;

    // Siblings made later lie on top, so the order matters here. The point (150, 150) is over both
    // images, while (500, 500) is over "back" alone.
    PointerWorld()
    {
        ImageBox("back", canvasObject, {0, 0}, {720, 1280});
        SceneObject& group = Box("frontGroup", canvasObject, {100, 100}, {200, 200});
        ImageBox("front", group, {0, 0}, {200, 200});
    }

    // Gives an empty string when nothing is hit, so a table can list that as an ordinary result.
    std::string TopHit(glm::vec2 p)
    {
        const auto hits = events.RaycastAll(p);
        return hits.empty() ? std::string() : hits.front().object->name;
    }
};

struct HitCase
{
    const char* what;
    std::function<void(PointerWorld&)> setup;
    std::string want; // name of the topmost hit at (150, 150); empty: none
};

// Gives each TEST_F a fresh world. The hit table uses a plain TEST instead and makes a world for
// each of its cases.
class Pointer : public ::testing::Test, public PointerWorld
{
};

} // namespace

TEST(PointerHit, FindsTheTopmostRaycastTarget)
{
    using F = PointerWorld;
    const HitCase cases[] = {
        {"later sibling is on top", [](F&) {}, "front"},
        {"moved to the front by sibling order",
         [](F& f) { f.scene.Find("back")->transform.SetAsLastSibling(); }, "back"},
        {"a group that lets raycasts through",
         [](F& f) { f.scene.Find("frontGroup")->Add<engine::CanvasGroup>().blocksRaycasts = false; }, "back"},
        {"the same group on the canvas lets everything through",
         [](F& f) { f.canvasObject.Add<engine::CanvasGroup>().blocksRaycasts = false; }, ""},
        {"a disabled group blocks nothing",
         [](F& f) {
             // The group would let the pointer through to "back" if it still counted after being
             // disabled.
             auto& g = f.scene.Find("frontGroup")->Add<engine::CanvasGroup>();
             g.blocksRaycasts = false;
             g.SetEnabled(false);
         },
         "front"},
        {"inactive objects are ignored", [](F& f) { f.scene.Find("frontGroup")->SetActive(false); }, "back"},
        {"raycastTarget off is ignored",
         [](F& f) { f.scene.Find("front")->Get<Image>()->raycastTarget = false; }, "back"},
        {"a disabled graphic is ignored",
         [](F& f) { f.scene.Find("front")->Get<Image>()->SetEnabled(false); }, "back"},
        {"a fully transparent target still catches",
         [](F& f) { f.scene.Find("front")->Get<Image>()->color = engine::Color::Clear(); }, "front"},
        {"a transparent group still catches",
         [](F& f) { f.scene.Find("frontGroup")->Add<engine::CanvasGroup>().alpha = 0.0f; }, "front"},
        {"a higher sorting order is on top whatever the scene order",
         [](F& f) {
             // The canvas made second would be on top at equal order, so "front" can win only
             // through the higher number.
             f.canvasObject.Get<engine::Canvas>()->sortingOrder = 1;
             f.ImageBox("other", f.MakeCanvas("Second", 0), {140, 140}, {20, 20});
         },
         "front"},
        {"a later canvas of equal order is on top",
         [](F& f) {
             f.ImageBox("other", f.MakeCanvas("Second", 0), {140, 140}, {20, 20});
         },
         "other"},
        {"an overlay canvas is over a camera canvas",
         [](F& f) {
             // An order of 100 would win between canvases of the same kind; the render mode must
             // count before it.
             SceneObject& cam = f.MakeCanvas("Second", 100);
             cam.Get<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceCamera;
             f.ImageBox("other", cam, {140, 140}, {20, 20});
         },
         "front"},
        {"a disabled canvas catches nothing",
         [](F& f) { f.canvasObject.Get<engine::Canvas>()->SetEnabled(false); }, ""},
        {"text is a target too",
         [](F& f) {
             f.Box("label", f.canvasObject, {100, 100}, {100, 100}).Add<engine::Text>();
         },
         "label"},
        {"the edge of a rectangle counts",
         [](F& f) {
             // The test point is exactly the corner where this image begins, so the border must
             // belong to the rectangle.
             f.ImageBox("edge", f.canvasObject, {150, 150}, {9, 9});
         },
         "edge"},
        {"a popup scaled to zero catches nothing",
         [](F& f) { f.scene.Find("frontGroup")->transform.localScale = glm::vec3(0.0f); }, "back"},
    };
    for (const HitCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each setup changes the scene for good, so no case may see the world of another.
        PointerWorld world;
        c.setup(world);
        EXPECT_EQ(world.TopHit({150, 150}), c.want);
    }
}

TEST_F(Pointer, TapSendsDownUpAndClickToTheNearestHandlerAbove)
{
    scene.Find("frontGroup")->Add<AllHandler>(log);
    headless.Tap({150, 150}); // on "front", which has no handler of its own
    EXPECT_EQ(log, (Log{"frontGroup.Down", "frontGroup.Up", "frontGroup.Click"}));
}

TEST_F(Pointer, ReleaseElsewhereSendsUpToThePressedHandlerButNoClick)
{
    scene.Find("frontGroup")->Add<AllHandler>(log);
    scene.Find("back")->Add<AllHandler>(log);
    headless.Press({150, 150});
    headless.RunFrames(1);
    // The pressed object is the one whose handler took the press, not the image that was hit.
    EXPECT_EQ(events.PressedObject(), scene.Find("frontGroup"));
    // This point is over "back", which has a handler too, yet the log must show nothing from it:
    // up belongs to the object that was pressed.
    headless.Move({500, 500});
    headless.RunFrames(1);
    headless.Release({500, 500});
    headless.RunFrames(1);
    EXPECT_EQ(log, (Log{"frontGroup.Down", "frontGroup.Up"}));
    EXPECT_EQ(events.PressedObject(), nullptr);
}

TEST_F(Pointer, DownAndClickMayBeHandledAtDifferentLevels)
{
    scene.Find("front")->Add<DownHandler>(log);
    scene.Find("frontGroup")->Add<ClickHandler>(log);
    headless.Tap({150, 150});
    // The handler is looked for separately for each kind of event, so down stops at the image
    // while click goes on to its parent.
    EXPECT_EQ(log, (Log{"front.Down@front", "frontGroup.Click"}));
}

TEST_F(Pointer, ClickWithoutDownHandlerStillNeedsPressAndReleaseOnIt)
{
    scene.Find("frontGroup")->Add<ClickHandler>(log);
    headless.Press({500, 500}); // pressed on the back, released on the button
    headless.RunFrames(1);
    headless.Release({150, 150});
    headless.RunFrames(1);
    EXPECT_TRUE(log.empty());
    // A proper tap on the same object does click, so the empty log above isn't due to a handler
    // that can't be reached.
    headless.Tap({150, 150});
    EXPECT_EQ(log, (Log{"frontGroup.Click"}));
}

TEST_F(Pointer, DisabledHandlerIsPassedOverForTheNextOneUp)
{
    // Nearer to the hit than the handler on the group, so it would take every event if being
    // disabled didn't matter.
    scene.Find("front")->Add<AllHandler>(log).SetEnabled(false);
    scene.Find("frontGroup")->Add<AllHandler>(log);
    headless.Tap({150, 150});
    EXPECT_EQ(log, (Log{"frontGroup.Down", "frontGroup.Up", "frontGroup.Click"}));
}

TEST_F(Pointer, HandlerThatDestroysItselfOnUpGetsNoClick)
{
    AllHandler& h = scene.Find("frontGroup")->Add<AllHandler>(log);
    // The destruction is asked for while the event system is still busy with this release, before
    // it would send the click.
    h.onUp = [&h] { engine::Destroy(h.Object()); };
    headless.Tap({150, 150});
    EXPECT_EQ(log, (Log{"frontGroup.Down", "frontGroup.Up"}));
    // The group is gone with its "front" image, so the second tap at this place lands on "back".
    EXPECT_EQ(scene.Find("frontGroup"), nullptr);
    headless.Tap({150, 150}); // the back has no handler: nothing more, nothing dangling
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Pointer, PressOverNothingStartsNothing)
{
    // Without the full-screen image, only the area from 100 to 300 has anything to hit, and (600,
    // 900) is empty.
    scene.Find("back")->SetActive(false);
    scene.Find("frontGroup")->Add<AllHandler>(log);
    headless.Move({600, 900});
    headless.RunFrames(1);
    EXPECT_FALSE(events.IsPointerOverGameObject());
    headless.Tap({600, 900});
    EXPECT_TRUE(log.empty());
    // Back over "front": the answer must follow the pointer and not stay at its earlier value.
    headless.Move({120, 120});
    headless.RunFrames(1);
    EXPECT_TRUE(events.IsPointerOverGameObject());
}

TEST_F(Pointer, OnlyTheCurrentEventSystemDispatches)
{
    scene.Find("frontGroup")->Add<AllHandler>(log);
    engine::EventSystem& second = scene.Create("EventSystem2").Add<engine::EventSystem>();
    // The system added last takes over as the current one.
    EXPECT_EQ(engine::EventSystem::current, &second);
    headless.Tap({150, 150});
    // Down, up and click make three entries; if both systems dispatched there would be six.
    EXPECT_EQ(log.size(), 3u) << "one system, one set of events";
    second.Object().SetActive(false);
    // Once the newer system is inactive, the earlier one must take its place again, or input would
    // reach no one.
    EXPECT_EQ(engine::EventSystem::current, &events);
}
