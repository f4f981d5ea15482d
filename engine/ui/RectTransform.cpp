#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeepInside.h"

namespace engine {

namespace {

glm::vec2 ScreenPixels()
{
    const Screen s = Camera::CurrentScreen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// The same fields a RectTransform has; an object without one fills its parent.
struct RectFields
{
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};
};

RectFields FieldsOf(const SceneObject& object)
{
    RectFields f;
    if (const RectTransform* rt = object.Get<RectTransform>())
        f = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
    return f;
}

// Own rectangle around the pivot inside a parent rectangle given around the parent's pivot; also gives
// the pivot's position in the parent's space.
Rect LayoutIn(const Rect& parent, const RectFields& f, glm::vec2& pivotInParent)
{
    const glm::vec2 lo = parent.Min() + parent.Size() * f.anchorMin;
    const glm::vec2 hi = parent.Min() + parent.Size() * f.anchorMax;
    const glm::vec2 size = (hi - lo) + f.sizeDelta;
    pivotInParent = lo + (hi - lo) * f.pivot + f.anchoredPosition;
    return {-f.pivot.x * size.x, -f.pivot.y * size.y, size.x, size.y};
}

// The canvas that drives this object's tree: the outermost one among the object and its ancestors.
const SceneObject* TopCanvasObject(const SceneObject& object)
{
    const SceneObject* top = nullptr;
    for (const Transform* t = &object.transform; t; t = t->Parent())
        if (t->Object().Get<Canvas>())
            top = &t->Object();
    return top;
}

} // namespace

Rect RectTransform::Placement::Screen() const
{
    return Rect::FromCorners(ToScreen(local.Min()), ToScreen(local.Max()));
}

RectTransform::Placement RectTransform::PlaceCanvas(float scaleFactor, glm::vec2 screenPixels)
{
    Placement p;
    const float s = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    p.scale = glm::vec2(s);
    p.local = {0.0f, 0.0f, screenPixels.x / s, screenPixels.y / s};
    return p;
}

RectTransform::Placement RectTransform::PlaceChild(const Placement& parent, const SceneObject& child)
{
    glm::vec2 pivotInParent{0.0f};
    Placement p;
    p.local = LayoutIn(parent.local, FieldsOf(child), pivotInParent);
    const Transform& t = child.transform;
    pivotInParent += glm::vec2(t.localPosition.x, t.localPosition.y);
    p.origin = parent.ToScreen(pivotInParent);
    p.scale = parent.scale * glm::vec2(t.localScale.x, t.localScale.y);
    return p;
}

RectTransform::Placement RectTransform::PlaceOf(const SceneObject& object)
{
    std::vector<const SceneObject*> chain; // from the object up to the top
    const SceneObject* top = TopCanvasObject(object);
    for (const Transform* t = &object.transform; t; t = t->Parent())
    {
        chain.push_back(&t->Object());
        if (&t->Object() == top)
            break;
    }
    Placement p;
    size_t next = chain.size();
    if (top)
    {
        p = PlaceCanvas(top->Get<Canvas>()->ScaleFactor(), ScreenPixels());
        --next; // the canvas itself is the screen
    }
    else
    {
        p = PlaceCanvas(1.0f, ScreenPixels());
    }
    const float canvasScale = p.scale.x;
    while (next > 0)
    {
        const SceneObject& child = *chain[--next];
        p = PlaceChild(p, child);
        // The same safe-area fit the drawing applies, so presses and local points agree with the picture.
        p = KeepInside::Apply(child, p, canvasScale, ScreenPixels());
    }
    return p;
}

Rect RectTransform::LocalRect() const
{
    return PlaceOf(Object()).local;
}

Rect RectTransform::WorldRect() const
{
    return PlaceOf(Object()).Screen();
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 pixels) const
{
    const Placement p = PlaceOf(Object());
    return {p.scale.x != 0.0f ? (pixels.x - p.origin.x) / p.scale.x : 0.0f,
            p.scale.y != 0.0f ? (pixels.y - p.origin.y) / p.scale.y : 0.0f};
}

void RectTransform::Stretch()
{
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

void RectTransform::SetSize(float w, float h)
{
    // The anchors' span comes from the parent's size, so the delta is what is left over.
    glm::vec2 parentSize = ScreenPixels();
    if (const Transform* parent = GetTransform().Parent())
        parentSize = PlaceOf(parent->Object()).local.Size();
    sizeDelta = glm::vec2(w, h) - parentSize * (anchorMax - anchorMin);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max)
{
    anchorMin = min;
    anchorMax = max;
}

} // namespace engine
