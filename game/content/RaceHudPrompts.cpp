/*
 * Decides each frame which of the three teaching prompts is on screen, and sets the lose panel's
 * text when it opens. OnUpdate hides the prompts unless a game is running with a complete player,
 * then goes by race phase: Drawing and RunOut to UpdateDrawing, other phases to UpdateDriving.
 * Both set all three prompts, so none lingers from the other phase. The learning flags latch and
 * are not cleared here, so an instance serves one run of a level.
 */
#include "game/content/RaceHudPrompts.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/race/CountdownScript.h"
#include "game/race/DrawScript.h"
#include "game/race/FillScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

namespace content::hud {

namespace {
bool Shown(const engine::Ref<engine::SceneObject>& o)
{
    const engine::SceneObject* p = o.Get();
    return p && p->ActiveSelf();
}
// Calls SetActive just when the state changes, so it can run every frame; an empty reference is
// skipped.
void Show(const engine::Ref<engine::SceneObject>& o, bool on)
{
    if (engine::SceneObject* p = o.Get(); p && p->ActiveSelf() != on)
        p->SetActive(on);
}
} // namespace

bool RacePrompts::DrawPromptShown() const
{
    return Shown(drawPrompt);
}
bool RacePrompts::GroundHintShown() const
{
    return Shown(groundHint);
}
bool RacePrompts::HoldPromptShown() const
{
    return Shown(holdPrompt);
}

void RacePrompts::Hide()
{
    Show(drawPrompt, false);
    Show(groundHint, false);
    Show(holdPrompt, false);
}

void RacePrompts::OnUpdate()
{
    const GameManager* gm = GameManager::scr;
    const PlayerScript* me = gm ? gm->GetPlayerMe().Get() : nullptr;
    // UpdateDrawing dereferences the manager, the player and its draw script unchecked and relies
    // on this guard.
    if (!StandardAssets::SA::Hide::isGame || !me || !me->draw || !me->follow)
    {
        Hide();
        return;
    }
    const bool held = GetInput().PointerHeld();
    const float dt = GetTime().deltaTime; // game time: a paused level holds its prompts as they are
    const RacePhase phase = gm->Phase();
    if (phase == RacePhase::Drawing || phase == RacePhase::RunOut)
        UpdateDrawing(phase, held, dt);
    else
        UpdateDriving(phase, held, dt);
}

void RacePrompts::UpdateDrawing(RacePhase phase, bool held, float dt)
{
    const PlayerScript& me = *GameManager::scr->GetPlayerMe();
    const DrawScript& road = *me.draw;
    const float z = road.drawPoint ? road.drawPoint->Position().z : 0.0f;
    if (!started)
    {
        started = true;
        startZ = z;
    }
    // With a start at z 2, drawing counts as learnt once the point reaches z 8, and stays so if it
    // moves back.
    if (z - startZ >= learnedDistance)
        learned = true;
    if (held)
        idle = 0.0f;
    else if (dt > 0.0f)
        idle += dt;
    // Drawing is over for the finger once the road runs on by itself into the ramp, or the ink is gone.
    const bool drawing = phase == RacePhase::Drawing && (!FillScript::scr || FillScript::scr->CheckFill());
    const bool teaching = StandardAssets::Values::currentLevel < teachingLevels;
    const bool stalled = idle >= stallSeconds;
    const bool tutorialShows = Shown(tutorial);
    Show(drawPrompt, drawing && !held && !tutorialShows && ((teaching && !learned) || stalled));

    // The 0.5 units of progress keep the ground under the starting point from setting off the
    // hint. Once begun, it runs its time even if the finger lifts.
    if (drawing && teaching && !groundHintDone && held && !me.grounds.empty() && z - startZ > 0.5f)
    {
        groundHintDone = true;
        groundHintLeft = groundHintSeconds;
    }
    if (groundHintLeft > 0.0f)
        groundHintLeft -= dt;
    Show(groundHint, drawing && groundHintLeft > 0.0f);
    Show(holdPrompt, false);
}

void RacePrompts::UpdateDriving(RacePhase phase, bool held, float dt)
{
    Show(drawPrompt, false);
    Show(groundHint, false);
    groundHintLeft = 0.0f;
    if (!going && (phase == RacePhase::Racing || phase == RacePhase::Flying))
    {
        going = true;
        sinceGo = 0.0f;
        // A finger still down from drawing counts as a press, so that player gets no hold prompt.
        pressedSinceGo = held;
    }
    if (!going)
    {
        Show(holdPrompt, false);
        return;
    }
    if (held)
        pressedSinceGo = true;
    sinceGo += dt;
    const bool show = !pressedSinceGo && sinceGo >= holdDelay && phase == RacePhase::Racing;
    Show(holdPrompt, show);
    if (!show)
        return;
    pulse += dt * pulseSpeed;
    // The scale swings between 0.92 and 1.08, about once a second at 6 radians per second.
    const float s = 1.0f + 0.08f * std::sin(pulse);
    if (engine::SceneObject* o = holdPrompt.Get())
        o->transform.localScale = {s, s, 1.0f};
}

// Runs at each enable, so a reopened panel reflects the ink at that moment.
void LoseReason::OnEnable()
{
    if (!text)
        text = Object().Get<engine::Text>();
    // The only loss of a race: the ink ran out before the road reached the course end.
    const bool outOfInkNow = FillScript::scr && !FillScript::scr->CheckFill();
    if (engine::Text* t = text.Get())
        t->text = outOfInkNow ? outOfInk : "";
}

} // namespace content::hud
