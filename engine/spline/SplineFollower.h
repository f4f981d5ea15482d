#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/spline/SplineSample.h"

namespace engine {

class SplineComputer;

/// Carries its scene object along a spline at `followSpeed`, turned to the direction of travel. It moves
/// in the spline pass of the frame (phase 5) by scaled time; an object with a kinematic rigid body is
/// moved through the body, so physics sees the motion. Switched off (`follow` false, or the component
/// disabled), it holds its place on the curve and goes on from there when switched on again.
class SplineFollower : public Component
{
public:
    Ref<SplineComputer> spline; ///< the curve to follow
    bool follow = true;         ///< the follow switch
    float followSpeed = 0.0f;   ///< units per second along the curve; negative runs backwards
    double startPosition = 0.0; ///< percent where it stands before it first moves
    bool faceDirection = true;  ///< turn the object so its +z points the way it travels
    /// Raised inside the follower's move when a forward move arrives at the end of the curve, once per
    /// arrival; the value is the percent reached (1). Handlers may switch the follower off.
    Event<double> onEndReached;

    /// Puts it at `percent` of the curve (applied when the curve is first built if it is not yet).
    void SetPercent(double percent);
    /// Puts it `distance` units along the curve.
    void SetDistance(float distance);
    /// Back to `startPosition`.
    void Restart() { SetPercent(startPosition); }
    double GetPercent() const { return result.percent; }
    float GetDistance() const { return distance; }
    /// The curve where it stands (position, forward, up), as of its last move.
    const SplineSample& Result() const { return result; }
    /// True once it has found its spline built and stood on it.
    bool IsPlaced() const { return placed; }

    void HashState(StateHasher& hash) const override;

protected:
    void OnCreate() override;

private:
    friend class SplineSystem;
    void Step(float seconds); // one move; 0 s only follows a rebuild
    void ApplyPose();

    float distance = 0.0f;         // units along the curve
    double pendingPercent = -1.0;  // asked before the curve was built; < 0: none
    float pendingDistance = -1.0f; // likewise, by distance
    bool placed = false;
    bool atEnd = false;     // arrival reported and not left since
    uint64_t seenBuild = 0; // the spline build it last stood on
    SplineSample result;
};

} // namespace engine
