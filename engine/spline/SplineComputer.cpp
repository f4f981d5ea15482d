/*
 * Takes edits to the control points, stores them in world space and puts off the costly sampling.
 * The edits record the lowest touched index through Changed, which in Auto mode asks the spline
 * pass for a rebuild. BuildSamples then hands that index to the spline, so a run of edits costs
 * one sampling, and readers see the old curve until it has run.
 */
#include "engine/spline/SplineComputer.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/scene/Engine.h"
#include "engine/core/StateHasher.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineSystem.h"

namespace engine {

void SplineComputer::SetPoint(int index, const SplinePoint& point, SplineSpace space)
{
    ENGINE_ASSERT(index >= 0 && index <= PointCount(),
                  "SplineComputer::SetPoint: index " + std::to_string(index) + " on a spline of " +
                      std::to_string(PointCount()) + " points (only the next index may grow it)");
    const SplinePoint world = ToWorld(point, space);
    if (index == PointCount())
        spline.points.push_back(world);
    else
        spline.points[index] = world;
    // After an append, `index` is the old point count, so the new point counts as changed.
    Changed(index);
}

void SplineComputer::SetPointPosition(int index, const glm::vec3& position, SplineSpace space)
{
    ENGINE_ASSERT(index >= 0 && index < PointCount(), "SplineComputer::SetPointPosition: no point " +
                                                          std::to_string(index) + " on a spline of " +
                                                          std::to_string(PointCount()) + " points");
    const glm::vec3 world = space == SplineSpace::Local ? GetTransform().TransformPoint(position) : position;
    spline.points[index].SetPosition(world);
    Changed(index);
}

void SplineComputer::SetPoints(const std::vector<SplinePoint>& newPoints, SplineSpace space)
{
    spline.points.clear();
    spline.points.reserve(newPoints.size());
    for (const SplinePoint& p : newPoints)
        spline.points.push_back(ToWorld(p, space));
    Changed();
}

SplinePoint SplineComputer::GetPoint(int index, SplineSpace space) const
{
    ENGINE_ASSERT(index >= 0 && index < PointCount(), "SplineComputer::GetPoint: no point " +
                                                          std::to_string(index) + " on a spline of " +
                                                          std::to_string(PointCount()) + " points");
    SplinePoint p = spline.points[index];
    if (space == SplineSpace::Local)
    {
        const Transform& t = GetTransform();
        p.position = t.InverseTransformPoint(p.position);
        p.tangent = t.InverseTransformPoint(p.tangent);
        p.tangent2 = t.InverseTransformPoint(p.tangent2);
        p.normal = t.InverseTransformDirection(p.normal);
    }
    return p;
}

void SplineComputer::SetSampleRate(int rate)
{
    ENGINE_ASSERT(rate >= 1, "SplineComputer::SetSampleRate: at least one sample per segment");
    // Returning early matters: Changed() without an index marks the curve as changed from point 0,
    // which would give up the partial update.
    if (rate == spline.sampleRate)
        return;
    spline.sampleRate = rate;
    Changed();
}

void SplineComputer::SetType(SplineType type)
{
    if (type == spline.type)
        return;
    spline.type = type;
    Changed();
}

void SplineComputer::Rebuild()
{
    rebuildPending = true;
    // With no current engine only the flag is set; `registered` stays false, so a later call can
    // still add the spline.
    if (!registered && Engine::HasCurrent())
    {
        GetEngine().GetSystem<SplineSystem>().Add(*this);
        registered = true;
    }
}

void SplineComputer::RebuildImmediate(bool calculateSamples)
{
    // Samples come first, since the users are brought up to date from them. With false, a pending
    // rebuild and the recorded change stay as they are.
    if (calculateSamples)
        BuildSamples();
    if (Engine::HasCurrent())
        GetEngine().GetSystem<SplineSystem>().UpdateUsers(*this);
}

void SplineComputer::Changed(int firstPoint)
{
    // Recorded in either update mode, so a later manual rebuild covers the edits made meanwhile.
    // With 5 built points, editing point 3 and then appending point 5 leaves 3.
    changedFrom = std::min(changedFrom, firstPoint);
    if (updateMode == SplineUpdateMode::Auto)
        Rebuild();
}

void SplineComputer::BuildSamples()
{
    // While a road is drawn only its end moves: the samples before it stay as they are.
    spline.Update(changedFrom);
    // One past the last point means nothing has changed; the next edit's index pulls it down
    // through the minimum in Changed().
    changedFrom = PointCount();
    rebuildPending = false;
    ++buildVersion;
}

SplinePoint SplineComputer::ToWorld(const SplinePoint& point, SplineSpace space) const
{
    if (space == SplineSpace::World)
        return point;
    const Transform& t = GetTransform();
    SplinePoint p = point;
    p.position = t.TransformPoint(point.position);
    // The handles are positions, not offsets, so they go through the full transform like the point
    // itself; only the normal is a direction.
    p.tangent = t.TransformPoint(point.tangent);
    p.tangent2 = t.TransformPoint(point.tangent2);
    p.normal = t.TransformDirection(point.normal);
    return p;
}

void SplineComputer::HashState(StateHasher& hash) const
{
    hash.Add(static_cast<int>(updateMode));
    hash.Add(static_cast<int>(spline.type));
    hash.Add(spline.sampleRate);
    hash.Add(rebuildPending);
    for (const SplinePoint& p : spline.points)
    {
        hash.Add(p.position);
        hash.Add(p.normal);
        hash.Add(p.size);
    }
    // The length comes from the last build while the points above are current, so a curve not yet
    // rebuilt can hash differently from a rebuilt one.
    hash.Add(spline.Length());
}

} // namespace engine
