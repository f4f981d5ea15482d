#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/core/StateHasher.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineSystem.h"

namespace engine {

namespace {
constexpr float arrivalTolerance = 1e-4f; // units
}

void SplineFollower::OnCreate()
{
    GetEngine().GetSystem<SplineSystem>().Add(*this);
}

void SplineFollower::SetPercent(double percent)
{
    pendingPercent = std::clamp(percent, 0.0, 1.0);
    pendingDistance = -1.0f;
    placed = false;
    atEnd = false;
    Step(0.0f); // stands there at once when the curve is built
}

void SplineFollower::SetDistance(float newDistance)
{
    pendingPercent = -1.0;
    pendingDistance = std::max(newDistance, 0.0f);
    placed = false;
    atEnd = false;
    Step(0.0f);
}

void SplineFollower::Step(float seconds)
{
    const SplineComputer* s = spline.Get();
    if (!s || !s->GetSpline().IsBuilt())
        return;
    const float length = s->CalculateLength();
    bool moved = false;
    if (!placed)
    {
        if (pendingDistance >= 0.0f)
            distance = pendingDistance;
        else
            distance = s->DistanceAtPercent(pendingPercent >= 0.0 ? pendingPercent : startPosition);
        distance = std::clamp(distance, 0.0f, length);
        pendingPercent = -1.0;
        pendingDistance = -1.0f;
        placed = true;
        seenBuild = s->BuildVersion();
        moved = true;
    }
    else if (seenBuild != s->BuildVersion())
    {
        // Rebuilt: it keeps its distance from the start, so a road that grows ahead leaves it in place.
        seenBuild = s->BuildVersion();
        distance = std::clamp(distance, 0.0f, length);
        moved = true;
    }

    bool arrived = false;
    if (follow && seconds > 0.0f && followSpeed != 0.0f)
    {
        const float next = distance + followSpeed * seconds;
        // Within a hair of the end counts as there: summed frame steps rarely land on the length exactly.
        arrived = followSpeed > 0.0f && next >= length - arrivalTolerance;
        distance = arrived ? length : std::clamp(next, 0.0f, length);
        moved = true;
    }
    if (distance < length)
        atEnd = false;
    if (moved)
        ApplyPose();
    if (arrived && !atEnd)
    {
        atEnd = true;
        onEndReached.Invoke(result.percent); // may switch this follower off: nothing runs after it
    }
}

void SplineFollower::ApplyPose()
{
    result = spline->EvaluateAtDistance(distance);
    Transform& t = GetTransform();
    glm::quat rotation = t.Rotation();
    if (faceDirection)
        rotation = glm::quatLookAtLH(followSpeed < 0.0f ? -result.forward : result.forward, result.up);
    t.SetPosition(result.position);
    t.SetRotation(rotation);
    // A body on the object is moved through physics as well, so the step sweeps it from its last place
    // (trigger and collision events on the way) instead of finding it teleported.
    if (RigidBody* body = Object().Get<RigidBody>())
    {
        body->MovePosition(result.position);
        body->MoveRotation(rotation);
        if (!body->IsKinematic())
            body->SetVelocity((followSpeed < 0.0f ? -result.forward : result.forward) *
                              std::abs(followSpeed));
    }
}

void SplineFollower::HashState(StateHasher& hash) const
{
    hash.Add(follow);
    hash.Add(followSpeed);
    hash.Add(distance);
    hash.Add(placed);
    hash.Add(atEnd);
}

} // namespace engine
