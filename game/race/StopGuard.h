#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <array>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class BoxCollider;
class SceneObject;
} // namespace engine

/// The stop volumes of one moving part of an obstacle: triggers tagged "Stop" that ride with the part.
/// The road is looked at in lanes along the course. While the part is down at the cars' height in a lane,
/// a volume lies across that lane in front of everything the part has swept there, as deep as a car at
/// cruise speed needs to stop; an opponent driving into it waits. When the part moves on, out of the lane
/// or up over the cars, the volume goes with it and the waiting car drives on. A lane the part leaves
/// only for moments too short to drive through (near the hub of a turning bar), or never (the inner end
/// of a sweeping arm, or for longer than `holdAtMost`), gets no volume: no car is held there for good; it
/// drives on and meets the part as it would without a volume.
///
/// The volumes are kept in world space (they take no parent's turn or scale); the part's reach is worked
/// out each physics step, before the step, from the part's solid box colliders.
class StopGuard : public engine::Component
{
public:
    static constexpr float margin = 0.5f;     ///< between a stopped car's nose and the part's reach
    static constexpr float holdAtMost = 2.5f; ///< s a lane stays guarded while the part never leaves it
    static constexpr float laneWidth = 0.5f;  ///< the lanes the road is looked at in
    static constexpr float roadHalf = 10.5f;  ///< lanes cover x = -10.5..10.5 around the world origin
    static constexpr int lanes = 42;
    static constexpr int maxVolumes = 6; ///< runs of neighbouring guarded lanes, one volume each

    engine::Ref<engine::SceneObject> part; ///< the moving part guarded

    /// Depth of a volume along the course (z): a car at cruise speed stops inside it.
    float Depth() const { return depth; }

protected:
    void OnStart() override;
    void OnFixedUpdate() override;

private:
    struct Lane
    {
        bool down = false;      // the part is at the cars' height in this lane now
        float front = 1e30f;    // the lowest z the part has reached in this lane
        float back = -1e30f;    // the highest
        float downFor = 0.0f;   // s it has been there without a break
        float freeFor = 0.0f;   // s it has been away without a break
        float lastFree = 1e30f; // s of its last complete time away; unknown yet: long
        bool guarded = false;
    };
    /// Seconds a car standing in front of a lane's volume needs to get past all the part sweeps there.
    float TimeToPass(const Lane& l) const;
    /// Marks the lanes the part covers at the cars' height now.
    void Look();

    std::array<Lane, lanes> lane{};
    std::vector<engine::Ref<engine::BoxCollider>> volumes;
    float depth = 3.0f;
    float accel = 20.0f; // units per second per second a car gains with its throttle on, in this race
};
