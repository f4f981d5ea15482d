#pragma once

#include <vector>

#include "engine/core/System.h"
#include "engine/scene/Ref.h"

namespace engine {

class SplineComputer;
class SplineFollower;
class SplineMesh;

/// The spline pass of the frame (phase 5, after the late-update hooks): pending spline rebuilds first,
/// then the road meshes of changed splines, then the followers, in the order each joined. Followers move
/// by scaled time, so a paused game holds every car where it is.
class SplineSystem : public System
{
public:
    void Animate() override;
    void HashState(StateHasher& hash) const override;

    /// Brings the meshes and followers on `spline` up to date now (RebuildImmediate).
    void UpdateUsers(SplineComputer& spline);
    /// Moves every follower by `seconds` (the pass calls it with the frame's scaled delta time).
    void MoveFollowers(float seconds);

    void Add(SplineComputer& spline);
    void Add(SplineMesh& mesh);
    void Add(SplineFollower& follower);

private:
    template <class T> static void DropGone(std::vector<Ref<T>>& list);

    std::vector<Ref<SplineComputer>> splines;
    std::vector<Ref<SplineMesh>> meshes;
    std::vector<Ref<SplineFollower>> followers;
};

} // namespace engine
