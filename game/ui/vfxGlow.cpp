/*
 * While startAnimate is set, each update moves the blend towards one end, turns round on arrival
 * and recolours the image.
 */
#include "game/ui/vfxGlow.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace StandardAssets {

void vfxGlow::OnCreate()
{
    image = Object().Get<engine::Image>();
}

void vfxGlow::OnUpdate()
{
    if (!startAnimate)
        return;
    const float t = GetTime().unscaledDeltaTime;
    const float target = animateUp ? 1.0f : 0.0f;
    // With t = 0.1 and target 1, 0.5 eases to 0.55, then steps to 0.65.
    scalar = scalar + (target - scalar) * std::min(1.0f, t);
    // Easing alone never arrives; the capped step lands exactly on the end.
    scalar = scalar < target ? std::min(target, scalar + t) : std::max(target, scalar - t);
    // Equality is reliable, as the cap returns target itself.
    if (scalar == target)
        animateUp = !animateUp;
    if (engine::Image* img = image.Get())
        img->color = engine::Color::Lerp(startColor, endColor, scalar);
}

} // namespace StandardAssets
