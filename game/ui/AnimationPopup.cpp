#include "game/ui/AnimationPopup.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/config/Config.h"

namespace StandardAssets {

void AnimationPopup::OnCreate()
{
    tr = GetTransform();
    // Must be read before any enabling zeroes the scale, or the element would have no size to grow
    // back to.
    currentScale = GetTransform().localScale;
}

void AnimationPopup::OnEnable()
{
    startAnimation = true;
    animationUp = true;
    if (Config::AnimationSettings::animationStyle != AnimationStyle::Fade)
    {
        ResetScale();
        return;
    }
    // Fade: the element keeps its size and its group's alpha rises from 0 to where it was.
    if (!fadeGroup)
    {
        engine::CanvasGroup* group = Object().Get<engine::CanvasGroup>();
        if (!group)
            group = &Object().Add<engine::CanvasGroup>();
        fadeGroup = group;
        // Taken only when the group is first found: a later enabling could come mid-fade and would
        // store a half-faded alpha as the rest value.
        restAlpha = group->alpha;
    }
    GetTransform().localScale = currentScale;
    fadeGroup->alpha = 0.0f;
}

void AnimationPopup::OnLateUpdate()
{
    // Each of the three checks the style itself, so one call acts and the others return.
    PopupAnimation();
    PopupUpAnimation();
    FadeAnimation();
}

void AnimationPopup::ResetScale()
{
    GetTransform().localScale = glm::vec3(0.0f);
}

bool AnimationPopup::Approach(const glm::vec3& target)
{
    // With t = 0.1, growing from 0 to 1 on all axes, the eased part gives 0.1 and the straight
    // part adds about 0.058 per axis, so 0.158.
    const float t = GetTime().unscaledDeltaTime * Config::AnimationSettings::popupSpeed;
    glm::vec3& scale = GetTransform().localScale;
    scale = scale + (target - scale) * std::min(1.0f, t);
    // The eased step alone never arrives; a capped straight move lands exactly.
    const glm::vec3 rest = target - scale;
    const float distance = glm::length(rest);
    if (distance <= t || distance == 0.0f)
        scale = target;
    else
        scale += rest / distance * t;
    return scale == target;
}

void AnimationPopup::PopupAnimation()
{
    if (Config::AnimationSettings::animationStyle != AnimationStyle::Popup || !startAnimation)
        return;
    if (animationUp)
    {
        // Reaching the overshoot only flips the direction; settling back starts on the next frame.
        if (Approach(currentScale * Config::AnimationSettings::animationPopupScaleUp))
            animationUp = false;
    }
    else if (Approach(currentScale))
    {
        startAnimation = false;
        animationUp = true;
    }
}

void AnimationPopup::PopupUpAnimation()
{
    if (Config::AnimationSettings::animationStyle != AnimationStyle::PopupUpOnly || !startAnimation ||
        !animationUp)
        return;
    if (Approach(currentScale))
    {
        startAnimation = false;
        animationUp = true;
    }
}

void AnimationPopup::FadeAnimation()
{
    if (Config::AnimationSettings::animationStyle != AnimationStyle::Fade || !startAnimation)
        return;
    engine::CanvasGroup* group = fadeGroup.Get();
    if (!group)
        return;
    const float step = GetTime().unscaledDeltaTime * Config::AnimationSettings::popupSpeed;
    group->alpha = std::min(restAlpha, group->alpha + step);
    if (group->alpha >= restAlpha)
        startAnimation = false;
}

} // namespace StandardAssets
