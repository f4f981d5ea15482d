/*
 * Shows the remaining boost as a bar that glides to its level instead of jumping. SetFill only
 * stores the target f, and OnUpdate moves the image towards it and runs the alpha fade.
 */
#include "game/race/FillSpeedScript.h"

#include "engine/core/Time.h"
#include "engine/core/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

void FillSpeedScript::OnCreate()
{
    scr = this;
    cg = Object().Get<engine::CanvasGroup>();
}

void FillSpeedScript::OnDestroy()
{
    if (scr == this)
        scr = nullptr;
}

void FillSpeedScript::SetFill(float fill)
{
    // A running value of 25 gives 0.75, and 100 gives 0.
    f = (speedScale - fill) / speedScale;
    if (f <= 0.0f)
        canSpeed = false;
}

void FillSpeedScript::OnUpdate()
{
    using engine::Mathf::Lerp;
    using engine::Mathf::MoveTowards;
    const float dt = GetTime().deltaTime;
    if (imgFill)
    {
        // Eases in, then the last stretch at a steady rate so it really arrives.
        imgFill->fillAmount = Lerp(imgFill->fillAmount, f, 6.0f * dt);
        imgFill->fillAmount = MoveTowards(imgFill->fillAmount, f, 1.0f * dt);
    }
    if (fade && cg)
    {
        const float target = fadeAway ? 0.0f : 1.0f;
        cg->alpha = MoveTowards(cg->alpha, target, 4.0f * dt);
        // Clearing fade stops further writes to the alpha until it is set again.
        if (cg->alpha == target)
            fade = false;
    }
}
