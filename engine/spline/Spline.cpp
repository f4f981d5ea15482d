#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float minChord = 1e-6f;     // shorter segments count as a point: no direction of their own
constexpr float minDirection = 1e-6f; // shorter derivatives give no direction

// Knot spacing of the centripetal parametrisation: the square root of the chord length.
float Knot(const glm::vec3& chord)
{
    return std::sqrt(glm::length(chord));
}

// `v` made square to the unit vector `forward` and unit; false when nothing of it is left.
bool SquareTo(const glm::vec3& forward, glm::vec3 v, glm::vec3& out)
{
    v -= forward * glm::dot(v, forward);
    const float length = glm::length(v);
    if (length < 1e-4f)
        return false;
    out = v / length;
    return true;
}

Color LerpColor(const Color& a, const Color& b, float t)
{
    return Color::Lerp(a, b, t);
}

} // namespace

glm::vec3 Spline::CurvePosition(double percent) const
{
    const int n = static_cast<int>(points.size());
    if (n == 0)
        return glm::vec3(0.0f);
    if (n == 1)
        return points[0].position;
    const double x = std::clamp(percent, 0.0, 1.0) * (n - 1);
    const int segment = std::min(static_cast<int>(std::floor(x)), n - 2);
    return SegmentCubic(segment).Position(static_cast<float>(x - segment));
}

void Spline::HermiteTangents(int segment, glm::vec3& startTangent, glm::vec3& endTangent) const
{
    // Centripetal Catmull-Rom (Barry-Goldman tangents) in Hermite form. A missing or coincident
    // neighbour acts as if mirrored, which makes the end tangent the segment's own chord.
    const int n = static_cast<int>(points.size());
    const glm::vec3 chord = points[segment + 1].position - points[segment].position;
    const float d = Knot(chord);
    startTangent = chord;
    endTangent = chord;
    if (segment > 0)
    {
        const glm::vec3 before = points[segment].position - points[segment - 1].position;
        const float dBefore = Knot(before);
        if (glm::length(before) >= minChord)
            startTangent = (before / dBefore - (before + chord) / (dBefore + d) + chord / d) * d;
    }
    if (segment + 2 < n)
    {
        const glm::vec3 after = points[segment + 2].position - points[segment + 1].position;
        const float dAfter = Knot(after);
        if (glm::length(after) >= minChord)
            endTangent = (chord / d - (chord + after) / (d + dAfter) + after / dAfter) * d;
    }
}

Spline::Cubic Spline::SegmentCubic(int segment) const
{
    // Every kind of segment as one Hermite cubic: ends and end tangents.
    const SplinePoint& a = points[segment];
    const SplinePoint& b = points[segment + 1];
    Cubic c{a.position, b.position, b.position - a.position, b.position - a.position};
    switch (type)
    {
    case SplineType::Linear:
        return c; // tangents equal to the chord make a straight line at even speed
    case SplineType::Bezier:
        c.t0 = 3.0f * (a.tangent2 - a.position);
        c.t1 = 3.0f * (b.position - b.tangent);
        return c;
    case SplineType::CatmullRom:
        break;
    }
    if (glm::length(c.t0) < minChord)
    {
        c.t0 = c.t1 = glm::vec3(0.0f); // a repeated point: the segment stays on it
        return c;
    }
    HermiteTangents(segment, c.t0, c.t1);
    return c;
}

glm::vec3 Spline::Cubic::Position(float t) const
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return p0 * (2 * t3 - 3 * t2 + 1) + t0 * (t3 - 2 * t2 + t) + p1 * (-2 * t3 + 3 * t2) + t1 * (t3 - t2);
}

glm::vec3 Spline::Cubic::Derivative(float t) const
{
    const float t2 = t * t;
    return p0 * (6 * t2 - 6 * t) + t0 * (3 * t2 - 4 * t + 1) + p1 * (-6 * t2 + 6 * t) + t1 * (3 * t2 - 2 * t);
}

SplineSample Spline::BuildSample(int segment, const Cubic& cubic, float t) const
{
    const SplinePoint& a = points[segment];
    const SplinePoint& b = points[segment + 1];
    SplineSample s;
    s.position = cubic.Position(t);
    const glm::vec3 derivative = cubic.Derivative(t);
    const float length = glm::length(derivative);
    s.forward = length >= minDirection ? derivative / length : glm::vec3(0.0f); // zero: filled in later
    s.up = a.normal + (b.normal - a.normal) * t;                                // squared up later
    s.size = a.size + (b.size - a.size) * t;
    s.color = LerpColor(a.color, b.color, t);
    return s;
}

void Spline::Build()
{
    Resample(0);
}

void Spline::Update(int firstChangedPoint)
{
    const int n = static_cast<int>(points.size());
    const int rate = std::max(1, sampleRate);
    // A segment's samples depend on the control points from the one before it to the one after its end.
    int firstSegment = std::max(0, firstChangedPoint - 2);
    const bool sameShape = rate == builtRate && type == builtType && builtPoints >= 2 && n >= 2 &&
                           static_cast<int>(samples.size()) == (builtPoints - 1) * rate + 1;
    if (!sameShape)
    {
        Resample(0);
        return;
    }
    // The old last segment ended without a neighbour: it changes when the spline grows or shrinks.
    firstSegment = std::min(firstSegment, std::min(builtPoints, n) - 2);
    // The direction of samples without one of their own may come from later on; the kept part must have
    // found one before the change.
    const int keep = firstSegment * rate;
    if (keep == 0 || std::none_of(known.begin(), known.begin() + keep, [](char k) { return k != 0; }))
    {
        Resample(0);
        return;
    }
    Resample(firstSegment);
}

void Spline::Resample(int firstSegment)
{
    const int n = static_cast<int>(points.size());
    const int rate = std::max(1, sampleRate);
    const int oldCount = static_cast<int>(samples.size());
    builtRate = rate;
    builtType = type;
    builtPoints = n;
    if (n < 2)
        firstSegment = 0;
    const int first = firstSegment * rate; // first sample written
    firstChangedSample = first;
    samples.resize(first);
    distances.resize(first);
    known.resize(first);
    if (n == 0)
        return;
    if (n == 1)
    {
        SplineSample s;
        s.position = points[0].position;
        if (!SquareTo(s.forward, points[0].normal, s.up))
            s.up = {0.0f, 1.0f, 0.0f};
        s.size = points[0].size;
        s.color = points[0].color;
        samples.push_back(s);
        distances.push_back(0.0f);
        known.push_back(1);
        return;
    }

    const int count = (n - 1) * rate + 1;
    samples.reserve(count);
    distances.reserve(count);
    known.reserve(count);
    Cubic cubic{};
    int cubicSegment = -1;
    for (int i = first; i < count; ++i)
    {
        const int segment = std::min(i / rate, n - 2);
        const float t = static_cast<float>(i - segment * rate) / static_cast<float>(rate);
        if (segment != cubicSegment)
        {
            cubic = SegmentCubic(segment);
            cubicSegment = segment;
        }
        samples.push_back(BuildSample(segment, cubic, t));
    }
    const int percentFrom = count == oldCount ? first : 0; // a new count moves every sample's percent
    for (int i = percentFrom; i < count; ++i)
        samples[i].percent = static_cast<double>(i) / static_cast<double>(count - 1);

    // Where the curve has no derivative (Bezier handles on their points, repeated control points), the
    // neighbouring samples say where it goes; a run of samples on one spot takes the nearest direction.
    known.resize(count, 0);
    for (int i = first; i < count; ++i)
        known[i] = glm::length(samples[i].forward) > 0.5f;
    for (int i = first; i < count; ++i)
    {
        if (known[i])
            continue;
        const glm::vec3 chord =
            samples[std::min(i + 1, count - 1)].position - samples[std::max(i - 1, 0)].position;
        const float length = glm::length(chord);
        if (length >= minDirection)
        {
            samples[i].forward = chord / length;
            known[i] = 2;
        }
    }
    // The kept samples end on a final direction: the last known one, carried on.
    int lastKnown = first > 0 ? first - 1 : -1;
    for (int i = first; i < count; ++i)
    {
        if (known[i])
            lastKnown = i;
        else if (lastKnown >= 0)
            samples[i].forward = samples[lastKnown].forward;
    }
    if (first == 0)
    {
        const auto firstKnown = std::find_if(known.begin(), known.end(), [](char k) { return k != 0; });
        const glm::vec3 leading = firstKnown == known.end() ? glm::vec3(0.0f, 0.0f, 1.0f)
                                                            : samples[firstKnown - known.begin()].forward;
        for (int i = 0; i < count && !known[i]; ++i)
            samples[i].forward = leading;
    }

    // Up: the control points' normal made square to the curve; where it runs along the normal, the
    // previous sample's up carries on.
    for (int i = first; i < count; ++i)
    {
        SplineSample& s = samples[i];
        const glm::vec3 wanted = s.up;
        if (SquareTo(s.forward, wanted, s.up))
            continue;
        if (i > 0 && SquareTo(s.forward, samples[i - 1].up, s.up))
            continue;
        if (SquareTo(s.forward, {0.0f, 1.0f, 0.0f}, s.up))
            continue;
        SquareTo(s.forward, {0.0f, 0.0f, s.forward.y > 0.0f ? -1.0f : 1.0f}, s.up);
    }

    float along = first > 0 ? distances[first - 1] : 0.0f;
    for (int i = first; i < count; ++i)
    {
        if (i > 0)
            along += glm::length(samples[i].position - samples[i - 1].position);
        distances.push_back(along);
    }
}

SplineSample Spline::Blend(int index, double f, double percent) const
{
    const SplineSample& a = samples[index];
    const SplineSample& b = samples[index + 1];
    const float t = static_cast<float>(f);
    SplineSample s;
    s.position = a.position + (b.position - a.position) * t;
    const glm::vec3 forward = a.forward + (b.forward - a.forward) * t;
    const float length = glm::length(forward);
    s.forward = length >= minDirection ? forward / length : a.forward;
    if (!SquareTo(s.forward, a.up + (b.up - a.up) * t, s.up) && !SquareTo(s.forward, a.up, s.up))
        s.up = a.up;
    s.size = a.size + (b.size - a.size) * t;
    s.color = LerpColor(a.color, b.color, t);
    s.percent = percent;
    return s;
}

SplineSample Spline::Evaluate(double percent) const
{
    percent = std::clamp(percent, 0.0, 1.0);
    if (samples.empty())
    {
        SplineSample s;
        s.percent = percent;
        return s;
    }
    const int count = static_cast<int>(samples.size());
    if (count == 1)
    {
        SplineSample s = samples[0];
        s.percent = percent;
        return s;
    }
    double x = percent * (count - 1);
    const double nearest = std::round(x);
    if (std::abs(x - nearest) < 1e-9)
        x = nearest; // a control point's percent lands on its sample exactly
    const int index = std::min(static_cast<int>(std::floor(x)), count - 2);
    return Blend(index, x - index, percent);
}

SplineSample Spline::EvaluateAtDistance(float distance) const
{
    if (samples.size() < 2)
        return Evaluate(0.0);
    distance = std::clamp(distance, 0.0f, Length());
    const auto above = std::upper_bound(distances.begin(), distances.end(), distance);
    if (above == distances.end())
        return samples.back();
    const int j = static_cast<int>(above - distances.begin());
    const int i = j - 1;
    const double f = (distance - distances[i]) / (distances[j] - distances[i]);
    return Blend(i, f, samples[i].percent + (samples[j].percent - samples[i].percent) * f);
}

double Spline::PercentAtDistance(float distance) const
{
    if (samples.size() < 2)
        return 0.0;
    distance = std::clamp(distance, 0.0f, Length());
    const auto above = std::upper_bound(distances.begin(), distances.end(), distance);
    if (above == distances.end())
        return 1.0;
    const int j = static_cast<int>(above - distances.begin());
    const int i = j - 1;
    const double f = (distance - distances[i]) / (distances[j] - distances[i]);
    return samples[i].percent + (samples[j].percent - samples[i].percent) * f;
}

float Spline::DistanceAtPercent(double percent) const
{
    if (samples.size() < 2)
        return 0.0f;
    const int count = static_cast<int>(samples.size());
    const double x = std::clamp(percent, 0.0, 1.0) * (count - 1);
    const int index = std::min(static_cast<int>(std::floor(x)), count - 2);
    const double f = x - index;
    return static_cast<float>(distances[index] + (distances[index + 1] - distances[index]) * f);
}

double Spline::Travel(double percent, float distance) const
{
    return PercentAtDistance(DistanceAtPercent(percent) + distance);
}

double Spline::Project(const glm::vec3& point) const
{
    if (samples.size() < 2)
        return 0.0;
    double best = -1.0;
    double bestPercent = 0.0;
    for (size_t i = 0; i + 1 < samples.size(); ++i)
    {
        const glm::vec3 a = samples[i].position;
        const glm::vec3 ab = samples[i + 1].position - a;
        const float length2 = glm::dot(ab, ab);
        const float t = length2 > 0.0f ? std::clamp(glm::dot(point - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 offset = point - (a + ab * t);
        const double d2 = glm::dot(offset, offset);
        if (best < 0.0 || d2 < best)
        {
            best = d2;
            bestPercent = samples[i].percent + (samples[i + 1].percent - samples[i].percent) * t;
        }
    }
    return bestPercent;
}

} // namespace engine
