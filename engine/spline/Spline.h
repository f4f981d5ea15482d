#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/spline/SplinePoint.h"
#include "engine/spline/SplineSample.h"

namespace engine {

/// The kind of curve laid through the control points.
enum class SplineType
{
    CatmullRom, ///< through every control point, smooth; centripetal, so uneven spacing makes no loops
    Bezier,     ///< through every control point, shaped by each point's two handles
    Linear,     ///< straight pieces between control points
};

/// A curve through control points, and the samples built from it. The control points can change at any
/// time; the samples (and so every Evaluate..., Length, Project) show the curve as of the last Build().
/// Percent runs from 0 at the first control point to 1 at the last, evenly per segment: control point k
/// of n lies at percent k / (n - 1). Distances are world units along the sampled curve.
class Spline
{
public:
    SplineType type = SplineType::CatmullRom;
    int sampleRate = 10;             ///< samples per segment between two control points; >= 1
    std::vector<SplinePoint> points; ///< control points, world space

    /// The exact curve at `percent` (clamped to 0..1), from the control points as they are now.
    glm::vec3 CurvePosition(double percent) const;

    /// Samples the curve: (n - 1) * sampleRate + 1 samples for n control points, one for a single point,
    /// none for an empty spline.
    void Build();
    /// Samples the curve again where it can have changed, when only control points from
    /// `firstChangedPoint` on differ from the last build: a segment's curve depends on the control points
    /// from the one before it to the one after its end, so the samples of earlier segments and their
    /// distances are kept. Gives exactly what Build() gives; falls back to it when the type, the sample
    /// rate or too much of the start changed.
    void Update(int firstChangedPoint);
    /// The first sample that the last Build() or Update() wrote (0 after a full build); the samples
    /// before it are as they were. Percents change for every sample whenever the sample count changes.
    int FirstChangedSample() const { return firstChangedSample; }

    const std::vector<SplineSample>& Samples() const { return samples; }
    /// World units along the sampled curve from its start to sample `index`.
    float SampleDistance(int index) const { return distances[index]; }
    bool IsBuilt() const { return !samples.empty(); }
    /// World units along the sampled curve; 0 with fewer than two samples.
    float Length() const { return distances.empty() ? 0.0f : distances.back(); }

    /// The sampled curve at `percent` (clamped to 0..1). An unbuilt spline gives a default sample.
    SplineSample Evaluate(double percent) const;
    glm::vec3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    /// The sampled curve `distance` units from its start (clamped to 0..Length()).
    SplineSample EvaluateAtDistance(float distance) const;
    double PercentAtDistance(float distance) const;
    float DistanceAtPercent(double percent) const;
    /// Percent reached from `percent` after `distance` units along the curve (negative: backwards),
    /// clamped to the ends.
    double Travel(double percent, float distance) const;
    /// Percent of the point of the sampled curve nearest to `point`; the first of equal ones.
    double Project(const glm::vec3& point) const;

private:
    struct Cubic // one segment in Hermite form, t in 0..1
    {
        glm::vec3 p0, p1, t0, t1;
        glm::vec3 Position(float t) const;
        glm::vec3 Derivative(float t) const;
    };
    Cubic SegmentCubic(int segment) const;
    void HermiteTangents(int segment, glm::vec3& startTangent, glm::vec3& endTangent) const;
    SplineSample BuildSample(int segment, const Cubic& cubic, float t) const;
    SplineSample Blend(int index, double f, double percent) const; // between samples index and index + 1

    void Resample(int firstSegment); // samples from segment `firstSegment` on; earlier ones are kept

    std::vector<SplineSample> samples;
    std::vector<float> distances; // along the curve up to each sample
    std::vector<char> known;      // per sample: its direction came from the curve (1) or a chord (2)
    // What the samples were built from, to tell whether a partial update can keep the start.
    int builtRate = 0;
    SplineType builtType = SplineType::CatmullRom;
    int builtPoints = 0;
    int firstChangedSample = 0;
};

} // namespace engine
