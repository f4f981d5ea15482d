#include "game/shell/Fade.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/config/Config.h"
#include "game/shell/LoadScript.h"

#include <algorithm>

namespace StandardAssets {

void Fade::Init()
{
    scr = this;
    image = Object().Get<engine::Image>();
    StartFade(true);
}

void Fade::StartFade(bool fade)
{
    // A running fade counts once, however often it is restarted; otherwise a restart would hold the
    // loading screen's pending count up for good.
    if (!animate)
        LoadScript::maxOperation += 1;
    ++fadeCount;
    fadeTo0 = fade;
    alpha = fade ? 1.0f : 0.0f;
    if (engine::Image* img = image.Get())
    {
        color = img->color.WithAlpha(alpha);
        img->color = color;
    }
    else
        color = color.WithAlpha(alpha);
    animate = true;
}

void Fade::OnUpdate()
{
    if (!animate)
        return;
    const float target = fadeTo0 ? 0.0f : 1.0f;
    alpha =
        engine::Mathf::MoveTowards(alpha, target, GetTime().unscaledDeltaTime * Config::AnimationSettings::fadeSceneSpeed);
    color.a = alpha;
    engine::Image* img = image.Get();
    if (img)
        img->color = color;
    if (alpha != target)
        return;

    if (target == 1.0f)
    {
        const uint64_t fade = fadeCount;
        goEvent.Invoke();
        goEvent.RemoveAllListeners();
        if (fade != fadeCount)
            return; // a listener started the next fade: it goes on
    }
    animate = false;
    if (img)
        img->raycastTarget = target == 1.0f; // a covered screen catches every press
    LoadScript::maxOperation -= 1;
}

void Fade::OnDestroy()
{
    if (animate)
        LoadScript::maxOperation -= 1; // the running fade ends with it
    if (scr == this)
        scr = nullptr;
}

} // namespace StandardAssets
