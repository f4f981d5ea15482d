/*
 * Moves the camera by small steps toward a goal that depends on how far the level has got. Step
 * picks the motion from the phase reached and hands everything outside drawing and run-out to
 * Chase, which first places the car's rig and then follows it. Both write through the static
 * transform pointer, so OnStart must have run before the first Step.
 */
#include "game/race/CameraScript.h"

#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/DrawnPoses.h"
#include "engine/scene/Need.h"
#include "engine/scene/SceneObject.h"
#include "game/race/ChaseCameraSystem.h"
#include "game/race/DrawScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

using engine::Transform;
using engine::Mathf::Lerp;
using engine::Mathf::MoveTowards;

void CameraScript::OnStart()
{
    tr = &GetTransform();
    tr->SetRotation(Transform::Euler(v3Rot));
    tr->SetPosition(v3Pos);
    cam = Object().Get<engine::Camera>();
    GetEngine().GetSystem<ChaseCameraSystem>(); // runs the step from now on
    // Once it steps with the physics, it is drawn between the steps like the bodies, so the view moves in
    // every frame at any refresh rate; each frame it is simply drawn where it stands.
    auto& drawn = GetEngine().GetSystem<engine::DrawnPoses>();
    drawn.Track(*tr);
    if (cam)
        drawn.TrackValue(cam->fieldOfView, cam->Life());
}

void CameraScript::OnDestroy()
{
    if (auto* drawn = GetEngine().FindSystem<engine::DrawnPoses>())
    {
        drawn->Untrack(GetTransform());
        if (cam)
            drawn->UntrackValue(cam->fieldOfView);
    }
    // Cleared only while they still point here, so a newer camera that has taken over the statics
    // keeps them.
    if (scr == this)
        scr = nullptr;
    if (tr == &GetTransform())
        tr = nullptr;
}

glm::quat CameraScript::GetY(const glm::vec3& target) const
{
    return engine::Mathf::LookRotationYaw(target - tr->Position());
}

void CameraScript::Step(float dt)
{
    GameManager* gm = engine::Need(*this, GameManager::scr, "GameManager::scr");
    if (!gm || !engine::Need(*this, gm->GetPlayerMe(), "the player's racer"))
        return;
    PlayerScript& p = *gm->GetPlayerMe();
    const RacePhase reached = gm->Reached();
    switch (reached)
    {
    case RacePhase::Drawing:
        // Covers 8 * dt of the remaining gap, about 13% in a step of 1/60 s, so the motion slows
        // as it closes in.
        tr->SetPosition(Lerp(tr->Position(), p.draw->drawPoint->Position() + v3Pos, 8.0f * dt));
        break;
    case RacePhase::RunOut:
    {
        const glm::vec3 q = p.draw->drawPoint->Position();
        tr->SetPosition(Lerp(tr->Position(), glm::vec3(q.x * 0.5f, q.y, q.z) + v3PosDriveEnd, 8.0f * dt));
        tr->SetRotation(Lerp(tr->Rotation(), Transform::Euler(v3RotDriveEnd), 8.0f * dt));
        break;
    }
    default:
        // The phase reached picks the motion, while the current phase only decides whether the
        // widening still changes.
        Chase(*p.follow, reached == RacePhase::Flying, gm->Phase() != RacePhase::Ended, dt);
        break;
    }
}

void CameraScript::Chase(FollowScript& c, bool flying, bool running, float dt)
{
    if (!flying)
    {
        // The rig turns a third as far as the car.
        Transform& rig = *c.cameraFollow->Parent();
        rig.SetPosition(c.GetPosition());
        float a = c.GetTransform().LocalEulerAngles().y;
        if (a < 0.0f)
            a += 360.0f;
        // Wrapped to -180..180 before the division: 330 degrees becomes -30 and turns the rig by
        // -10, where 330 / 3 would swing it to 110.
        if (a > 180.0f)
            a -= 360.0f;
        rig.localRotation = glm::angleAxis(glm::radians(a / 3.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Read after the rig has moved, so the goal already includes the car's position in this step.
    const glm::vec3 target = c.cameraFollow->Position();
    if (flying)
    {
        tr->SetPosition(Lerp(tr->Position(), c.GetPosition() + v3PosDriveUp, 8.0f * dt));
        tr->SetRotation(Lerp(tr->Rotation(), Transform::Euler(v3RotDriveUp), 8.0f * dt));
    }
    else if (moveBack)
    {
        // A constant speed can arrive at the target and end the swing; a Lerp would only keep
        // approaching it.
        tr->localPosition = MoveTowards(tr->localPosition, target, 100.0f * dt);
        tr->localRotation = Lerp(tr->localRotation, Transform::Euler(v3RotDrive), 4.0f * dt);
        if (glm::distance(tr->localPosition, target) < 0.00001f)
            moveBack = false;
    }
    else
    {
        tr->localPosition = Lerp(tr->localPosition, target, 12.0f * dt);
        tr->localRotation =
            Lerp(tr->localRotation, GetY(c.GetPosition()) * Transform::Euler(v3RotDrive), 20.0f * dt);
    }
    // Takes 0.6 s to widen from 0 to 6 degrees; once the level has ended the last value is held.
    if (running)
        fov = MoveTowards(fov, GetInput().PointerHeld() ? maxWiden : 0.0f, 10.0f * dt);
    if (cam)
        cam->fieldOfView = fov + baseFov;
}
