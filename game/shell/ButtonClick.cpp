/*
 * Animates a button's scale on press and release and runs its click action. The press and release
 * handlers set flags that OnLateUpdate turns into movement; a click runs the listeners without
 * waiting for the animation.
 */
#include "game/shell/ButtonClick.h"

#include <glm/geometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/config/Config.h"
#include "game/shell/SA.h"

namespace StandardAssets {

void ButtonClick::OnPointerDown(const engine::PointerEventData&)
{
    // Taken once, since a later press may come mid-animation, when the current scale is not the
    // rest scale.
    if (!firstDown)
    {
        currentScale = GetTransform().localScale;
        firstDown = true;
    }
    startAnimate = true;
    animateUp = false;
    SA::PlayHaptic(engine::HapticKind::LightImpact);
}

void ButtonClick::OnPointerUp(const engine::PointerEventData&)
{
    animateUp = true;
}

void ButtonClick::OnPointerClick(const engine::PointerEventData&)
{
    CallFunction();
}

void ButtonClick::CallFunction()
{
    onClick.Invoke();
    if (clickSound)
        clickSound();
    SA::PlayHaptic(engine::HapticKind::MediumImpact);
}

void ButtonClick::OnLateUpdate()
{
    if (!startAnimate)
        return;
    // Unscaled time keeps the button moving at time scale zero; at 60 frames a second a step is
    // 0.05.
    const float step = GetTime().unscaledDeltaTime * 3.0f;
    glm::vec3& scale = GetTransform().localScale;
    if (animateUp)
    {
        scale = engine::Mathf::MoveTowards(scale, currentScale, step);
        if (scale == currentScale)
        {
            animateUp = false;
            startAnimate = false;
        }
    }
    else
        scale = engine::Mathf::MoveTowards(scale, currentScale * Config::AnimationSettings::animationPopupScaleDown, step);
}

} // namespace StandardAssets
