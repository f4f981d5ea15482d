/*
 * Spins a wheel about its x axis in step with the speed of the car found among its parents, as
 * long as the wheel's own body is kinematic.
 */
#include "game/race/ReifenScript.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/race/FollowScript.h"

void ReifenScript::OnStart()
{
    tr = &GetTransform();
    follower = Object().GetInParent<FollowScript>();
}

void ReifenScript::OnUpdate()
{
    const engine::RigidBody* own = Object().Get<engine::RigidBody>();
    if (!follower || !own || !own->IsKinematic())
        return; // a car in pieces: its wheels lie still
    // Scaled by frame time: speed 2 over 0.5 s turns the wheel by 180.
    tr->Rotate({follower->speedNow * 180.0f * GetTime().deltaTime, 0.0f, 0.0f});
}
