/*
 * Turns a moving draw point into a road. For the player, OwnUpdate reads the drag, eases the draw
 * point toward it and hands the position to SetPoints, which either commits a new point or moves
 * the last control point along; SetSpline passes the result to the spline, the mesh and the ink
 * bar. An opponent's road is laid by SetRoad during OnStart through the same SetPoints, so
 * isPlayer and the references must be set before then. Once the player has reached the course end,
 * AutoDrawUp takes over the movement.
 */
#include "game/race/DrawScript.h"

#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Need.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "game/race/FillScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/LeuchtScript.h"
#include "game/race/PlayerScript.h"
#include "game/config/Config.h"
#include "game/shell/SA.h"
#include "game/shell/Settings.h"
#include "game/shell/Values.h"

#include <algorithm>

using StandardAssets::SA;
using StandardAssets::Settings;
using StandardAssets::Values;

float DrawScript::NominalFrameTime()
{
    // The set-up frame of a freshly loaded scene can be far longer than a frame of play; stepping the
    // opponent rule by it would stretch an opponent's road many times over.
    const int rate = StandardAssets::Config::QualitySettings::targetFrameRate;
    // At a target of 60 an opponent's road runs 1680 * 4 / 60 = 112 units; a target of 0 or less
    // counts as 60.
    return rate > 0 ? 1.0f / static_cast<float>(rate) : 1.0f / 60.0f;
}

float DrawScript::PointerScale(int screenHeight)
{
    // A screen 2560 pixels high gives 0.5 times the camera scale, so the same share of the screen
    // height drags equally far; max keeps a height of 0 from dividing by zero.
    return SA::CameraScale() * 1280.0f / static_cast<float>(std::max(1, screenHeight));
}

float DrawScript::UnitsPerPixel(int screenHeight)
{
    return Settings::sens * PointerScale(screenHeight);
}

void DrawScript::OnStart()
{
    mul = PointerScale(GetEngine().screen.height);
    // The first call commits because there is no earlier point to measure from, the second because
    // it skips the distance check. The first control point then stays on the start while the
    // second follows the draw point.
    SetPoints(true);
    SetPoints(false); // every road starts with two control points on its start
    if (!isPlayer)
    {
        spline->SetSampleRate(4);
        SetRoad();
    }
}

bool DrawScript::InkLeft() const
{
    // Without the ink bar there is no ink to run out.
    const FillScript* fill = engine::Need(*this, FillScript::scr, "FillScript::scr");
    return !fill || fill->CheckFill();
}

void DrawScript::OwnUpdate(bool isPlayerRoad)
{
    if (SA::Hide::isGame)
    {
        if (isPlayerRoad && InkLeft())
        {
            if (drawPoint->Position().z >= tutorialZ && !setOn)
            {
                // Latched on every level, so the tutorial below is tried once at most, though only
                // level 0 shows it.
                setOn = true;
                if (Values::currentLevel == 0)
                {
                    if (engine::SceneObject* text = engine::Need(*this, GameManager::Of(*this).objTutText,
                                                                 "GameManager's objTutText"))
                        text->SetActive(true);
                    if (LeuchtScript* glow = engine::Need(*this, LeuchtScript::scr, "LeuchtScript::scr"))
                        glow->activ = true;
                }
            }
            // The order matters: the drag sets the target, the draw point moves, the road takes
            // the new position, and only then is the z limit tested, so the move that crosses it
            // still reaches the road.
            SetMouseMove();
            MoveDrawPoint(true);
            SetPoints(true);
            CheckZPosition();
        }
        else
        {
            if (end)
            {
                // After the end these keep the last control point on the resting draw point.
                SetMouseMove();
                MoveDrawPoint(isPlayerRoad);
                SetPoints(true);
            }
            if (!isPlayerRoad)
                return;
        }
    }
    else if (!isPlayerRoad)
        return;
    // Only the player's road gets this far, in play or not, and the ramp grows only while there is
    // ink.
    if (InkLeft())
        AutoDrawUp();
}

void DrawScript::SetMouseMove()
{
    if (end)
        return;
    const engine::Input& input = GetInput();
    const float s = Settings::sens * mul;
    const glm::vec3 pointer(input.PointerPosition(), 0.0f);
    if (input.PointerDown())
    {
        // Pointer and draw point are noted together, so a new press moves the road relative to
        // where it stands and never jumps to the finger. After release distPress keeps its value
        // and the draw point goes on easing to the last target.
        startPress = pointer * s;
        startDrawPoint = drawPoint->Position();
    }
    if (input.PointerHeld())
        distPress = pointer * s - startPress;
}

void DrawScript::MoveDrawPoint(bool isPlayerRoad)
{
    if (GameManager::Of(*this).GetPlayerMe()->reachedEnd || maxZPos)
        return;
    if (!isPlayerRoad)
        return;
    const float bound = static_cast<float>(Settings::maxLeftRight);
    // Dragging up the screen moves the draw point forward in z; only the sideways part is bounded.
    glm::vec3 target(startDrawPoint.x + distPress.x, startDrawPoint.y, startDrawPoint.z + distPress.y);
    target.x = std::clamp(target.x, -bound, bound);
    drawPoint->SetPosition(engine::Mathf::Lerp(drawPoint->Position(), target, 8.0f * GetTime().deltaTime));
}

void DrawScript::CheckZPosition()
{
    if (drawPoint->Position().z >= maxZ)
        maxZPos = true;
}

void DrawScript::AutoDrawUp()
{
    if (!GameManager::Of(*this).GetPlayerMe()->reachedEnd)
        return;
    // At height 1.5 the rise is 1.5 / 3 = half the forward step, and from height 3 up it equals
    // the step. With no time passed a is 0, and the test below avoids dividing by it.
    const float a = rampSpeed * GetTime().deltaTime;
    const glm::vec3 p = drawPoint->Position();
    // Rises by a third of its height per unit forward, at most 45 degrees; from 0 or below it stays flat.
    const float rise = a > 0.0f ? std::clamp(p.y / (rampRise / a), 0.0f, a) : 0.0f;
    drawPoint->SetPosition({p.x, p.y + rise, p.z + a});
}

void DrawScript::SetRoad()
{
    const float dt = NominalFrameTime();
    const float bound = static_cast<float>(Settings::maxLeftRight);
    engine::Random& random = GetEngine().random;
    for (int step = 0; step < opponentSteps; ++step)
    {
        // The sideways speed changes by 8 units/s per simulated second, so going from 0 to 6 takes
        // 0.75 s and the road bends smoothly. The first target is 0, which keeps the first second
        // straight.
        flLeftRightNow = engine::Mathf::MoveTowards(flLeftRightNow, flLeftRight, 8.0f * dt);
        glm::vec3 p = drawPoint->Position() + glm::vec3(0.0f, 0.0f, opponentForward) * dt +
                      glm::vec3(flLeftRightNow, 0.0f, 0.0f) * dt;
        p.x = std::clamp(p.x, -bound, bound);
        drawPoint->SetPosition(p);
        // SetNewLeftRight: a new sideways target every simulated second.
        lrTime += dt;
        if (lrTime >= 1.0f)
        {
            flLeftRight = random.Range(-6.0f, 6.0f);
            lrTime = 0.0f;
        }
        MoveDrawPoint(false);
        SetPoints(true);
    }
    spline->updateMode = engine::SplineUpdateMode::None;
    spline->Rebuild();
    spline->RebuildImmediate(true);
}

void DrawScript::SetPoints(bool check)
{
    const glm::vec3 p = drawPoint->Position();
    // The distance is taken from the last committed point, not the live one. Between commits the
    // last control point moves with the draw point and stays where it was last put once the next
    // is added, so the spline's points can differ from the stored ones.
    if (!check || CheckDistance(p))
    {
        points.push_back(p);
        SetPointCount();
        SetSpline(true);
    }
    else
    {
        livePoint = p;
        SetSpline(false);
    }
}

bool DrawScript::CheckDistance(const glm::vec3& point) const
{
    if (pointCount == 0)
        return true;
    // Opponents commit points five times as far apart; SetSpline gives their mesh five times the
    // count per point to match.
    const float d = isPlayer ? Settings::drawDistance : 5.0f * Settings::drawDistance;
    return glm::distance(points[pointCount - 1], point) >= d;
}

void DrawScript::SetSpline(bool newPoint)
{
    sp.normal = {0.0f, 1.0f, 0.0f};
    sp.size = 1.0f;
    if (!newPoint)
    {
        // Returning here keeps live moves free of haptics, mesh growth and ink; only committed
        // points have those.
        sp.SetPosition(livePoint);
        spline->SetPoint(pointCount - 1, sp); // the last control point follows the draw point
        return;
    }
    if (isPlayer)
        SA::PlayHaptic(engine::HapticKind::LightImpact);
    sp.SetPosition(points[pointCount - 1]);
    spline->SetPoint(pointCount - 1, sp);
    splineMesh->GetChannel(0).count = isPlayer ? pointCount : 5 * pointCount;
    if (isPlayer)
        if (FillScript* fill = engine::Need(*this, FillScript::scr, "FillScript::scr"))
            fill->SetFill(length);
    if (GameManager::Of(*this).GetPlayerMe()->grounds.empty())
    {
        if (drawPS)
            drawPS->Play();
        // Each point committed while the player's racer has no ground in its list costs 1 ink. The
        // bar was given the total before this point was added.
        length += 1.0f;
        if (FillScript* fill = engine::Need(*this, FillScript::scr, "FillScript::scr"))
            fill->PlayAnim();
    }
}

void DrawScript::End()
{
    if (end)
        return;
    PlayerScript& player = *GameManager::Of(*this).GetPlayerMe();
    if (player.objPfeil)
        player.objPfeil->SetActive(false);
    if (FillScript* fill = engine::Need(*this, FillScript::scr, "FillScript::scr"))
    {
        fill->fade = true;
        fill->fadeAway = true;
    }
    startDrawPoint = drawPoint->Position();
    if (Values::currentLevel == 0)
    {
        if (LeuchtScript* glow = engine::Need(*this, LeuchtScript::scr, "LeuchtScript::scr"))
            glow->SetOFF();
        if (engine::SceneObject* text =
                engine::Need(*this, GameManager::Of(*this).objTutText, "GameManager's objTutText"))
            text->SetActive(false);
    }
    // Stops SetMouseMove from reading the finger and makes further calls return at once.
    end = true;
}

void DrawScript::SetFollow()
{
    const GameManager& gm = GameManager::Of(*this);
    const PlayerScript* me = gm.GetPlayerMe().Get();
    for (const engine::Ref<PlayerScript>& racer : gm.GetPlayers())
        if (racer && racer.Get() != me)
            racer->follow->follow = true;
}

void DrawScript::SetRoadColor(int i)
{
    if (engine::MeshRenderer* renderer = splineMesh->Object().Get<engine::MeshRenderer>())
        renderer->materials = i == 0 ? matRoad1 : matRoad2;
}
