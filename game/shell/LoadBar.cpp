/*
 * Moves the fill toward the shared load progress by a capped step, up or down.
 */
#include "game/shell/LoadBar.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/shell/LoadScript.h"

#include <algorithm>

namespace StandardAssets {

void LoadBar::OnStart()
{
    image = Object().Get<engine::Image>();
}

void LoadBar::OnLateUpdate()
{
    engine::Image* bar = image.Get();
    if (!bar)
        return;
    const float step = speed * GetTime().unscaledDeltaTime;
    const float target = LoadScript::loadProgress;
    // The clamp prevents overshoot: from 0.98 with a step of 0.08 and a target of 1, the fill
    // becomes 1, not 1.06.
    bar->fillAmount = bar->fillAmount < target ? std::min(bar->fillAmount + step, target)
                                               : std::max(bar->fillAmount - step, target);
}

} // namespace StandardAssets
