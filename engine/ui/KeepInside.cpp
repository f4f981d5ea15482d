#include "engine/ui/KeepInside.h"

#include <algorithm>

namespace engine {

Rect KeepInside::SafeArea(float canvasScale, glm::vec2 screenPixels) const
{
    const float m = std::max(0.0f, margin) * (canvasScale > 0.0f ? canvasScale : 1.0f);
    const float w = std::max(0.0f, screenPixels.x - 2.0f * m);
    const float h = std::max(0.0f, screenPixels.y - 2.0f * m);
    return {std::min(m, 0.5f * screenPixels.x), std::min(m, 0.5f * screenPixels.y), w, h};
}

RectTransform::Placement KeepInside::Fit(const RectTransform::Placement& place, const Rect& safe)
{
    RectTransform::Placement p = place;
    Rect r = p.Screen();
    if (r.width <= 0.0f && r.height <= 0.0f)
        return p;
    // Shrink about the pivot: the origin stays, the scale drops until both sides fit.
    float f = 1.0f;
    if (r.width > safe.width)
        f = std::min(f, safe.width / r.width);
    if (r.height > safe.height)
        f = std::min(f, safe.height / r.height);
    if (f < 1.0f)
    {
        p.scale *= f;
        r = p.Screen();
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

} // namespace engine
