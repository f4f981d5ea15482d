/*
 * Turns the ink used into the bar's fill and marker height, and decides what happens when none is
 * left. SetFill does this work on each call, while OnUpdate only runs the bar's own fade. Once the
 * ink is gone canFill stays false, which is what CheckFill reports.
 */
#include "game/race/FillScript.h"

#include "engine/core/Time.h"
#include "engine/animation/Animator.h"
#include "engine/scene/EventLog.h"
#include "engine/core/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/race/DrawScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"
#include "game/shell/SA.h"

void FillScript::OnCreate()
{
    scr = this;
    if (!anim)
        anim = Object().Get<engine::Animator>();
    cg = Object().Get<engine::CanvasGroup>();
}

void FillScript::OnDestroy()
{
    if (scr == this)
        scr = nullptr;
}

void FillScript::SetFill(float fill)
{
    // With 17.5 of 70 used the ratio is 0.75, which puts the marker at y = 315.
    const float ratio = (inkCapacity - fill) / inkCapacity;
    imgFill->fillAmount = ratio;
    glm::vec3 marker = trAnzeige->localPosition;
    marker.y = ratio * markerTravel;
    trAnzeige->localPosition = marker;

    PlayerScript& player = *GameManager::Of(*this).GetPlayerMe();
    if (player.grounds.empty() && anim)
        anim->Play("ColorRed", 1, 0.0f);

    if (ratio > 0.0f)
        return;
    // Remembers whether this call is the one that empties the bar, so that ink_out is logged only
    // once.
    const bool first = canFill;
    canFill = false;
    if (player.draw->IsEnd())
        return;
    if (first)
        engine::EventLog::Emit("ink_out", {{"reachedEnd", player.reachedEnd}});
    if (player.reachedEnd)
        player.DrawDone();
    else
    {
        StandardAssets::SA::End(false, 0.0f);
        StandardAssets::SA::PlayHaptic(engine::HapticKind::Failure);
    }
}

void FillScript::PlayAnim()
{
    if (anim)
        anim->Play("fill", 0, 0.0f);
}

void FillScript::OnUpdate()
{
    if (!fade || !cg)
        return;
    const float target = fadeAway ? 0.0f : 1.0f;
    // A full fade takes a quarter of a second.
    cg->alpha = engine::Mathf::MoveTowards(cg->alpha, target, 4.0f * GetTime().deltaTime);
    if (cg->alpha == target)
        fade = false;
}
