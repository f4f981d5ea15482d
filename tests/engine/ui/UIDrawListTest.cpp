/*
 * Checks the flat list of items that the interface is drawn from: their order, colours and
 * rectangles. The tests build canvases and objects with the fixture's helpers, collect the list
 * from the scene and compare names or single fields. Group alphas, shadows and kept aspect ratios
 * are already worked into the items.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

using engine::SceneObject;
using engine::UIDrawItem;

namespace {

// Marks shadow items with a prefix, because a shadow refers to the same graphic as the item it
// belongs to and would otherwise have the same name.
std::vector<std::string> Names(const std::vector<UIDrawItem>& items)
{
    std::vector<std::string> out;
    for (const UIDrawItem& i : items)
        out.push_back((i.shadow ? "shadow:" : "") + i.graphic->Object().name);
    return out;
}

} // namespace

using DrawList = UiFixture;

TEST_F(DrawList, OrdersCanvasesThenHierarchy)
{
    // Scene order: Canvas (0), Top (5), Camera (9, camera space), Late (0).
    SceneObject& top = MakeCanvas("Top", 5);
    SceneObject& cam = MakeCanvas("Camera", 9);
    // Puts this canvas before the overlay ones, although its sorting order of 9 is the highest.
    // Among the overlays, Canvas and Late tie at 0 and keep their scene order, and Top comes last
    // with 5.
    cam.Get<engine::Canvas>()->renderMode = engine::RenderMode::ScreenSpaceCamera;
    SceneObject& late = MakeCanvas("Late", 0);
    ImageBox("top", top, {0, 0}, {10, 10});
    ImageBox("cam", cam, {0, 0}, {10, 10});
    ImageBox("late", late, {0, 0}, {10, 10});
    engine::Image& parent = ImageBox("parent", canvasObject, {0, 0}, {10, 10});
    ImageBox("child", parent.Object(), {0, 0}, {10, 10});
    ImageBox("sibling", canvasObject, {0, 0}, {10, 10});
    // An inactive object must leave no item at all.
    ImageBox("hidden", canvasObject, {0, 0}, {10, 10}).Object().SetActive(false);

    EXPECT_EQ(Names(engine::CollectUIDrawList(scene)),
              (std::vector<std::string>{"cam", "parent", "child", "sibling", "late", "top"}));
    EXPECT_EQ(Names(engine::CollectCanvasDrawList(*top.Get<engine::Canvas>())),
              (std::vector<std::string>{"top"}));
}

TEST_F(DrawList, MultipliesGroupAlphasAndPlacesShadowsJustBefore)
{
    canvasObject.Get<engine::Canvas>()->scaleFactor = 2.0f;
    SceneObject& outer = Box("outer", canvasObject, {0, 0}, {100, 100});
    outer.Add<engine::CanvasGroup>().alpha = 0.5f;
    SceneObject& inner = Box("inner", outer, {0, 0}, {100, 100});
    inner.Add<engine::CanvasGroup>().alpha = 0.5f;
    engine::Text& label = Box("label", inner, {10, 20}, {30, 40}).Add<engine::Text>();
    label.color = {1.0f, 0.5f, 0.25f, 0.8f};
    engine::Shadow& shadow = label.Object().Add<engine::Shadow>();
    shadow.effectColor = {0, 0, 0, 0.5f};
    shadow.effectDistance = {3, -2};

    const std::vector<UIDrawItem> items = engine::CollectUIDrawList(scene);
    // Fatal, since the two references below need both items to exist.
    ASSERT_EQ(Names(items), (std::vector<std::string>{"shadow:label", "label"}));
    const UIDrawItem& s = items[0];
    const UIDrawItem& t = items[1];
    ExpectRect(t.rect, {20, 40, 60, 80});
    EXPECT_EQ(t.scale, glm::vec2(2.0f));
    // The two nested groups multiply to 0.5 * 0.5 = 0.25; only alpha is affected, so green stays
    // as set.
    EXPECT_FLOAT_EQ(t.color.a, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(t.color.g, 0.5f);
    ExpectRect(s.rect, {26, 36, 60, 80}); // the offset is in reference units
    // The shadow fades with its label: its own 0.5, the label's 0.8 and the groups' 0.25 give 0.1.
    EXPECT_FLOAT_EQ(s.color.a, 0.5f * 0.8f * 0.25f);

    // Cuts off the outer group, leaving only the inner 0.5. The label is still item 1, behind its
    // shadow.
    inner.Get<engine::CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(engine::CollectUIDrawList(scene)[1].color.a, 0.8f * 0.5f);
}

TEST_F(DrawList, PreserveAspectDrawsTheCentredPartButHitsTheWholeRectangle)
{
    engine::Image& img = ImageBox("logo", canvasObject, {0, 0}, {200, 100});
    // A square texture in a 200 x 100 box is drawn 100 x 100, with 50 left free on either side.
    img.sprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(50, 50));
    img.preserveAspect = true;
    const std::vector<UIDrawItem> items = engine::CollectUIDrawList(scene);
    ASSERT_EQ(items.size(), 1u);
    ExpectRect(items[0].rect, {50, 0, 100, 100});
    ExpectRect(items[0].hitRect, {0, 0, 200, 100});
    // x = 10 is left of the drawn part, which starts at 50, but inside the hit rectangle.
    EXPECT_EQ(engine::RaycastUI(scene, {10, 50}).size(), 1u);
}
