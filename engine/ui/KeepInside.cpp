/*
 * Shrinks and moves a placed interface object so that it and the graphics below it stay clear of
 * the screen edges. Apply joins the steps: SafeArea gives the allowed rectangle, Bounds measures
 * what is covered, and Fit turns both into a new placement. The scene objects are only read, so
 * the caller must place the children from the returned placement.
 */
#include "engine/ui/KeepInside.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace engine {

Rect KeepInside::SafeArea(float canvasScale, glm::vec2 screenPixels) const
{
    // A margin of 16 at canvas scale 2 is 32 pixels, leaving 1856 x 1016 of a 1920 x 1080 screen.
    const float m = std::max(0.0f, margin) * (canvasScale > 0.0f ? canvasScale : 1.0f);
    const float w = std::max(0.0f, screenPixels.x - 2.0f * m);
    const float h = std::max(0.0f, screenPixels.y - 2.0f * m);
    // When the margins meet, the size is 0 and the corner stops at the screen's middle.
    return {std::min(m, 0.5f * screenPixels.x), std::min(m, 0.5f * screenPixels.y), w, h};
}

namespace {
void Grow(Rect& into, bool& any, const Rect& r)
{
    if (!any)
    {
        into = r;
        any = true;
        return;
    }
    into = Rect::FromCorners({std::min(into.x, r.x), std::min(into.y, r.y)},
                             {std::max(into.xMax(), r.xMax()), std::max(into.yMax(), r.yMax())});
}

void Cover(const SceneObject& object, const RectTransform::Placement& place, Rect& into, bool& any)
{
    if (object.Get<Graphic>())
        Grow(into, any, place.Screen());
    for (const Transform* child : object.transform.Children())
    {
        const SceneObject& o = child->Object();
        if (o.ActiveInHierarchy() && !o.IsDestroyed())
            Cover(o, RectTransform::PlaceChild(place, o), into, any);
    }
}
} // namespace

Rect KeepInside::Bounds(const SceneObject& object, const RectTransform::Placement& place)
{
    Rect r = place.Screen();
    // Already true, so Grow extends the object's own rectangle even when it has no graphic.
    bool any = true;
    for (const Transform* child : object.transform.Children())
    {
        const SceneObject& o = child->Object();
        if (o.ActiveInHierarchy() && !o.IsDestroyed())
            Cover(o, RectTransform::PlaceChild(place, o), r, any);
    }
    return r;
}

RectTransform::Placement KeepInside::Fit(const RectTransform::Placement& place, const Rect& bounds,
                                         const Rect& safe)
{
    RectTransform::Placement p = place;
    if (bounds.width <= 0.0f && bounds.height <= 0.0f)
        return p;
    // Shrink about the pivot: the origin stays, the scale drops until both sides fit.
    float f = 1.0f;
    // Bounds 1000 wide in an 800 wide area give 0.8. The smaller factor of the two sides scales
    // both axes, which keeps the proportions.
    if (bounds.width > safe.width)
        f = std::min(f, safe.width / bounds.width);
    if (bounds.height > safe.height)
        f = std::min(f, safe.height / bounds.height);
    Rect r = bounds;
    if (f < 1.0f)
    {
        p.scale *= f;
        // Scaling about the origin moves every covered point in proportion, so the bounds follow
        // without another walk through the children.
        r = Rect::FromCorners(p.origin + (bounds.Min() - p.origin) * f, p.origin + (bounds.Max() - p.origin) * f);
    }
    // Then move in from whichever edge it crosses.
    glm::vec2 shift(0.0f);
    if (r.x < safe.x)
        shift.x = safe.x - r.x;
    else if (r.xMax() > safe.xMax())
        shift.x = safe.xMax() - r.xMax();
    if (r.y < safe.y)
        shift.y = safe.y - r.y;
    else if (r.yMax() > safe.yMax())
        shift.y = safe.yMax() - r.yMax();
    p.origin += shift;
    return p;
}

RectTransform::Placement KeepInside::Apply(const SceneObject& object, const RectTransform::Placement& place,
                                           float canvasScale, glm::vec2 screenPixels)
{
    const KeepInside* keep = object.Get<KeepInside>();
    if (!keep || !keep->Enabled())
        return place;
    return Fit(place, Bounds(object, place), keep->SafeArea(canvasScale, screenPixels));
}

} // namespace engine
