#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/spline/Spline.h"

namespace engine {

/// Whether a spline rebuilds by itself after its control points change.
enum class SplineUpdateMode
{
    Auto, ///< any change rebuilds it in the spline pass of the frame (phase 5, before followers move)
    None, ///< changes wait for Rebuild() or RebuildImmediate()
};

/// Which space positions handed to a spline are in.
enum class SplineSpace
{
    World,
    Local, ///< relative to the spline's own scene object, at the moment of the call
};

/// A spline on a scene object. Control points are kept in world space. Everything that reads the curve
/// (Evaluate..., CalculateLength, Project, road meshes, followers) sees it as of the last rebuild, so
/// a road can be laid point by point and built once.
class SplineComputer : public Component
{
public:
    SplineUpdateMode updateMode = SplineUpdateMode::Auto;

    /// Sets control point `index` (0 .. PointCount()); index PointCount() appends one.
    void SetPoint(int index, const SplinePoint& point, SplineSpace space = SplineSpace::World);
    /// Moves control point `index` and both its handles by the same offset.
    void SetPointPosition(int index, const glm::vec3& position, SplineSpace space = SplineSpace::World);
    /// Replaces every control point.
    void SetPoints(const std::vector<SplinePoint>& newPoints, SplineSpace space = SplineSpace::World);
    SplinePoint GetPoint(int index, SplineSpace space = SplineSpace::World) const;
    const std::vector<SplinePoint>& GetPoints() const { return spline.points; }
    int PointCount() const { return static_cast<int>(spline.points.size()); }

    /// Samples per segment; the change takes effect at the next rebuild.
    void SetSampleRate(int rate);
    int SampleRate() const { return spline.sampleRate; }
    void SetType(SplineType type);
    SplineType Type() const { return spline.type; }

    /// Asks for a rebuild in this frame's spline pass, whatever the update mode.
    void Rebuild();
    /// Rebuilds now: with `calculateSamples` the curve is sampled again; either way the road meshes and
    /// followers on this spline are brought up to date at once.
    void RebuildImmediate(bool calculateSamples = true);
    bool IsRebuildPending() const { return rebuildPending; }
    /// Counts the sample builds; users compare it to see whether the curve changed.
    uint64_t BuildVersion() const { return buildVersion; }

    // The built curve. Percent: 0 at the first control point, 1 at the last.
    SplineSample Evaluate(double percent) const { return spline.Evaluate(percent); }
    glm::vec3 EvaluatePosition(double percent) const { return spline.EvaluatePosition(percent); }
    glm::vec3 EvaluateDirection(double percent) const { return spline.Evaluate(percent).forward; }
    SplineSample EvaluateAtDistance(float distance) const { return spline.EvaluateAtDistance(distance); }
    double PercentAtDistance(float distance) const { return spline.PercentAtDistance(distance); }
    float DistanceAtPercent(double percent) const { return spline.DistanceAtPercent(percent); }
    double Travel(double percent, float distance) const { return spline.Travel(percent, distance); }
    double Project(const glm::vec3& point) const { return spline.Project(point); }
    /// World units along the built curve.
    float CalculateLength() const { return spline.Length(); }
    const Spline& GetSpline() const { return spline; }

    void HashState(StateHasher& hash) const override;

private:
    friend class SplineSystem;
    void Changed(int firstPoint = 0); // control points from `firstPoint` on (or a setting) changed
    void BuildSamples();
    SplinePoint ToWorld(const SplinePoint& point, SplineSpace space) const;

    Spline spline;
    bool rebuildPending = false;
    bool registered = false; // known to the spline pass
    uint64_t buildVersion = 0;
    int changedFrom = 0; // lowest control point changed since the last sample build
};

} // namespace engine
