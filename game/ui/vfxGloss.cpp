/*
 * SetStart sets the two ends of the sweep, and each late update moves the streak between them
 * while startAnimate is set.
 */
#include "game/ui/vfxGloss.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace StandardAssets {

void vfxGloss::SetStart(float xPos)
{
    startPos = {-xPos, 0.0f};
    endPos = {xPos, 0.0f};
    tr = GetTransform();
    SetLocalPosition(startPos);
}

glm::vec2 vfxGloss::LocalPosition() const
{
    // A RectTransform is placed by its anchored position; other objects use the plain local
    // position.
    if (auto* rect = Object().Get<engine::RectTransform>())
        return rect->anchoredPosition;
    return glm::vec2(GetTransform().localPosition);
}

void vfxGloss::SetLocalPosition(glm::vec2 position)
{
    if (auto* rect = Object().Get<engine::RectTransform>())
        rect->anchoredPosition = position;
    else
        GetTransform().localPosition = glm::vec3(position, 0.0f);
}

void vfxGloss::OnLateUpdate()
{
    if (!startAnimate)
        return;
    const float t = GetTime().unscaledDeltaTime;
    scalar = std::min(1.0f, scalar + 0.075f * t); // a steady creep makes sure it arrives
    // Covers a share of the remaining distance: with t = 0.1, scalar goes from 0 to 0.0075, then
    // to about 0.231.
    scalar = scalar + (1.0f - scalar) * std::min(1.0f, 2.25f * t);
    SetLocalPosition(startPos + (endPos - startPos) * scalar);
    // Exact comparison works because the clamp above yields 1 itself and easing then adds zero.
    if (scalar == 1.0f)
        scalar = 0.0f; // the next frame starts the next sweep
}

} // namespace StandardAssets
