/*
 * Runs the spline pass over lists of weak entries that splines, meshes and followers join through
 * Add. Animate drops the entries whose object is gone, then builds, sweeps and moves in that
 * order, while UpdateUsers does the last two steps at once for a single spline. Nothing leaves a
 * list by request, so each walk checks its entries again.
 */
#include "engine/spline/SplineSystem.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/core/StateHasher.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineMesh.h"

namespace engine {

template <class T> void SplineSystem::DropGone(std::vector<Ref<T>>& list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

void SplineSystem::Add(SplineComputer& spline)
{
    splines.emplace_back(spline);
}

void SplineSystem::Add(SplineMesh& mesh)
{
    meshes.emplace_back(mesh);
}

void SplineSystem::Add(SplineFollower& follower)
{
    followers.emplace_back(follower);
}

void SplineSystem::Animate()
{
    DropGone(splines);
    DropGone(meshes);
    DropGone(followers);

    // Splines before meshes before followers: a road laid in this frame's late updates is built, shown
    // and driven on in the same frame. Walk copies, as a handler may add new ones.
    const std::vector<Ref<SplineComputer>> splinesNow = splines;
    for (const Ref<SplineComputer>& s : splinesNow)
        if (SplineComputer* spline = s.Get(); spline && spline->IsRebuildPending())
            spline->BuildSamples();

    const std::vector<Ref<SplineMesh>> meshesNow = meshes;
    for (const Ref<SplineMesh>& m : meshesNow)
        if (SplineMesh* mesh = m.Get(); mesh && mesh->IsActiveAndEnabled())
            mesh->UpdateIfChanged();

    // A delta of 0 still reaches the followers, so they settle on a rebuilt curve while the game
    // is paused.
    MoveFollowers(Engine::Current().time.deltaTime);
}

void SplineSystem::MoveFollowers(float seconds)
{
    // A follower's end handler runs inside Step and may add or destroy followers. One added joins
    // the next walk; one destroyed yields null from Get() and is skipped.
    const std::vector<Ref<SplineFollower>> followersNow = followers;
    for (const Ref<SplineFollower>& f : followersNow)
        if (SplineFollower* follower = f.Get(); follower && follower->IsActiveAndEnabled())
            follower->Step(seconds);
}

void SplineSystem::UpdateUsers(SplineComputer& spline)
{
    const std::vector<Ref<SplineMesh>> meshesNow = meshes;
    for (const Ref<SplineMesh>& m : meshesNow)
        if (SplineMesh* mesh = m.Get(); mesh && mesh->IsActiveAndEnabled() && mesh->spline.Get() == &spline)
            mesh->UpdateIfChanged();
    // Zero seconds puts the followers on the new curve without advancing them, so the frame's own
    // move is not counted twice.
    const std::vector<Ref<SplineFollower>> followersNow = followers;
    for (const Ref<SplineFollower>& f : followersNow)
        if (SplineFollower* follower = f.Get();
            follower && follower->IsActiveAndEnabled() && follower->spline.Get() == &spline)
            follower->Step(0.0f);
}

void SplineSystem::HashState(StateHasher& hash) const
{
    // Only the list sizes go in here; a follower hashes its own distance and switches.
    hash.Add(static_cast<uint64_t>(splines.size()));
    hash.Add(static_cast<uint64_t>(followers.size()));
}

} // namespace engine
