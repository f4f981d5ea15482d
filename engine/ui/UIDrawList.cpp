/*
 * Flattens a scene's canvases into one back-to-front list of draw items and answers pointer
 * queries from that same list. Root canvases are sorted first; each is then placed on the screen
 * and its hierarchy walked depth first, with placement and group state handed down by value while
 * items are appended to one shared vector. Raycasting rebuilds the list and reads it backwards, so
 * what is drawn last is hit first. The items hold plain pointers into the scene, so they must not
 * outlive its objects.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeepInside.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace engine {

namespace {

// The combined effect of the CanvasGroups met so far on the way down. The defaults are neutral, so
// assigning {} forgets every group above. Field order matters: CollectCanvasDrawList fills it by
// position.
struct GroupState
{
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

GroupState Apply(GroupState state, const SceneObject& object)
{
    for (const CanvasGroup* g : object.GetAll<CanvasGroup>())
    {
        if (!g->Enabled())
            continue;
        // The reset comes before this group's own values are combined: under a parent at 0.5, a
        // group at 0.8 gives 0.4, but with ignoreParentGroups it gives 0.8.
        if (g->ignoreParentGroups)
            state = {};
        state.alpha *= g->alpha;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        state.interactable = state.interactable && g->interactable;
    }
    return state;
}

// Appends, for each enabled graphic, its shadow copy, then its outline copies, then the graphic
// itself, so the effects end up underneath.
void AddGraphics(const SceneObject& object, const Canvas& canvas, const RectTransform::Placement& place,
                 const GroupState& group, std::vector<UIDrawItem>& out)
{
    const std::vector<Graphic*> graphics = object.GetAll<Graphic>();
    if (graphics.empty())
        return;
    // The newest enabled shadow: the kit keeps older ones on the object, disabled, when it styles it again.
    const Shadow* shadow = nullptr;
    for (const Shadow* s : object.GetAll<Shadow>())
        if (s->Enabled())
            shadow = s;
    std::vector<const Outline*> outlines;
    for (const Outline* o : object.GetAll<Outline>())
        if (o->Enabled())
            outlines.push_back(o);
    const Rect full = place.Screen();
    for (Graphic* g : graphics)
    {
        if (!g->Enabled())
            continue;
        UIDrawItem item;
        item.graphic = g;
        item.canvas = &canvas;
        // The hit area stays the whole rectangle even where an image's DrawRect differs from it.
        item.hitRect = full;
        item.rect = full;
        if (const Image* image = dynamic_cast<const Image*>(g))
            item.rect = image->DrawRect(full);
        item.scale = place.scale;
        item.color = g->color;
        item.color.a *= group.alpha;
        item.blocksRaycasts = group.blocksRaycasts;
        item.interactable = group.interactable;
        if (shadow)
        {
            UIDrawItem copy = item;
            copy.shadow = true;
            // From reference units to screen pixels: a distance of (1, -1) at scale 2 moves the
            // copy by (2, -2).
            const glm::vec2 offset = shadow->effectDistance * place.scale;
            copy.rect.x += offset.x;
            copy.rect.y += offset.y;
            copy.hitRect = copy.rect;
            copy.color = shadow->effectColor;
            // Reads the graphic's own alpha, not item.color.a, which already holds the group's and
            // would count it twice. Effect 0.5, group 0.5 and graphic 0.8 give 0.2, or 0.25
            // without useGraphicAlpha.
            copy.color.a *= group.alpha * (shadow->useGraphicAlpha ? g->color.a : 1.0f);
            out.push_back(copy);
        }
        for (const Outline* outline : outlines)
            for (const glm::vec2 dir : Outline::directions)
            {
                UIDrawItem copy = item;
                copy.shadow = true;
                const glm::vec2 offset = dir * outline->width * place.scale;
                copy.rect.x += offset.x;
                copy.rect.y += offset.y;
                copy.hitRect = copy.rect;
                copy.color = outline->effectColor;
                copy.color.a *= group.alpha * (outline->useGraphicAlpha ? g->color.a : 1.0f);
                out.push_back(copy);
            }
        out.push_back(item);
    }
}

// The placement of `object` after its KeepInside, if it has an enabled one.
RectTransform::Placement KeptInside(const SceneObject& object, const Canvas& canvas,
                                    const RectTransform::Placement& place)
{
    if (!object.Get<KeepInside>())
        return place;
    const Screen s = Camera::CurrentScreen();
    return KeepInside::Apply(object, place, canvas.ScaleFactor(),
                             {static_cast<float>(s.width), static_cast<float>(s.height)});
}

// Callers check that the object is active and not destroyed. `canvas` stays the top-level one
// throughout, so items under a nested canvas are still recorded as belonging to it.
void Walk(const SceneObject& object, const Canvas& canvas, const RectTransform::Placement& place,
          GroupState group, std::vector<UIDrawItem>& out)
{
    // A disabled canvas hides what it holds, nested ones included.
    if (const Canvas* c = object.Get<Canvas>(); c && !c->Enabled())
        return;
    // Applied before the object's own graphics are added, so a group affects those as well as its
    // descendants. `group` is a copy, so siblings don't influence each other.
    group = Apply(group, object);
    AddGraphics(object, canvas, place, group, out);
    for (const Transform* child : object.transform.Children())
    {
        const SceneObject& o = child->Object();
        if (!o.ActiveInHierarchy() || o.IsDestroyed())
            continue;
        // The adjusted placement becomes the parent placement for the whole subtree, so children
        // move along with an object that was kept inside.
        Walk(o, canvas, KeptInside(o, canvas, RectTransform::PlaceChild(place, o)), group, out);
    }
}

// Top-level canvases of active objects in drawing order.
std::vector<const Canvas*> CanvasesInOrder(const Scene& scene)
{
    std::vector<const Canvas*> canvases;
    for (const Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->Enabled() && !c->IsDestroyed() && c->IsRootCanvas())
            canvases.push_back(c);
    // Stable: equal keys keep scene order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
        // The kind outranks the number: a camera-space canvas with sortingOrder 10 still comes
        // before an overlay one with 0.
        if (aOverlay != bOverlay)
            return bOverlay;
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

} // namespace

std::vector<UIDrawItem> CollectCanvasDrawList(const Canvas& canvas)
{
    std::vector<UIDrawItem> out;
    const SceneObject& object = canvas.Object();
    if (!canvas.Enabled() || !object.ActiveInHierarchy() || object.IsDestroyed())
        return out;
    const Screen s = Camera::CurrentScreen();
    const RectTransform::Placement top = RectTransform::PlaceCanvas(
        canvas.ScaleFactor(), {static_cast<float>(s.width), static_cast<float>(s.height)});
    // The canvas's own group settings start from the groups above it (for a canvas under a faded parent).
    GroupState group;
    // Starts at the parent because Walk applies the groups on the canvas's own object; starting at
    // the object would apply a 0.5 alpha twice, giving 0.25.
    if (const Transform* parent = object.transform.Parent())
        group = {CanvasGroup::AlphaOf(parent->Object()), CanvasGroup::BlocksRaycasts(parent->Object()),
                 CanvasGroup::IsInteractable(parent->Object())};
    Walk(object, canvas, top, group, out);
    return out;
}

std::vector<UIDrawItem> CollectUIDrawList(const Scene& scene)
{
    std::vector<UIDrawItem> out;
    for (const Canvas* c : CanvasesInOrder(scene))
    {
        std::vector<UIDrawItem> items = CollectCanvasDrawList(*c);
        out.insert(out.end(), items.begin(), items.end());
    }
    return out;
}

std::vector<UIRaycastResult> RaycastUI(const Scene& scene, glm::vec2 screenPixels)
{
    std::vector<UIRaycastResult> hits;
    const std::vector<UIDrawItem> items = CollectUIDrawList(scene);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        // Skipping the effect copies keeps a graphic from being reported again for its shadow or
        // outlines. `interactable` is not tested, so graphics in a non-interactable group are
        // still returned.
        if (it->shadow || !it->graphic->raycastTarget || !it->blocksRaycasts ||
            !it->hitRect.Contains(screenPixels))
            continue;
        hits.push_back({it->graphic, &it->graphic->Object(), it->canvas, it->hitRect});
    }
    return hits;
}

} // namespace engine
