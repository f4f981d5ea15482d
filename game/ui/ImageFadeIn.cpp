/*
 * Fades a canvas group in: creation looks up the group and sizes the rect, enabling resets the
 * alpha to 0 and sets the flag, and the late update then raises the alpha.
 */
#include "game/ui/ImageFadeIn.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/config/Config.h"

namespace StandardAssets {

void ImageFadeIn::OnCreate()
{
    canvasGroup = Object().Get<engine::CanvasGroup>();
    SetSize();
}

void ImageFadeIn::SetSize()
{
    if (auto* rect = Object().Get<engine::RectTransform>())
    {
        const engine::Screen& screen = GetEngine().screen;
        rect->sizeDelta = {2.0f * static_cast<float>(screen.width), 2.0f * static_cast<float>(screen.height)};
    }
}

void ImageFadeIn::OnEnable()
{
    // With fading configured off, the group keeps the alpha it has.
    if (!Config::AnimationSettings::animationFadeInOn)
        return;
    if (engine::CanvasGroup* group = canvasGroup.Get())
        group->alpha = 0.0f;
    animationStart = true;
}

void ImageFadeIn::OnLateUpdate()
{
    if (!animationStart)
        return;
    // Step is unscaled seconds times fadeInSpeed: at speed 2, alpha reaches 1 after half a second,
    // where min holds it.
    if (engine::CanvasGroup* group = canvasGroup.Get())
        group->alpha = std::min(1.0f, group->alpha + GetTime().unscaledDeltaTime *
                                                         Config::AnimationSettings::fadeInSpeed);
}

} // namespace StandardAssets
