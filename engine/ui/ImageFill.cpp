/*
 * Turns a fill method, origin and amount into triangles over the unit square, y pointing up.
 * Straight fills become one quad; radial fills become a fan around a centre, computed in a
 * stretched space and scaled back at the end. MapToRect then carries unit points onto a real
 * rectangle, while TriangleArea and TrianglesContain measure and test any such triangle list.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/trigonometric.hpp>

namespace engine {

namespace {

// The stretch makes area grow evenly per 90-degree sector. Radial180 from the bottom works in 2 x
// 1 with its centre at (1, 0), so a quarter fill sweeps 45 degrees and ends exactly at the top
// left corner.
struct RadialSetup
{
    glm::vec2 space;  // the unit square stretched so each 90-degree sector is square
    glm::vec2 centre; // 0..1 across the image
    float start;      // degrees, counter-clockwise from +x: clockwise start direction
};

// The remainder keeps the sign of origin in C++, so count is added before the second one: -1 of 4
// gives 3. This keeps table lookups in range.
int Wrap(int origin, int count)
{
    return ((origin % count) + count) % count;
}

RadialSetup SetupFor(Image::FillMethod method, int origin)
{
    switch (method)
    {
    case Image::FillMethod::Radial90:
    {
        static const RadialSetup table[] = {{{1, 1}, {0, 0}, 90.0f},
                                            {{1, 1}, {0, 1}, 0.0f},
                                            {{1, 1}, {1, 1}, 270.0f},
                                            {{1, 1}, {1, 0}, 180.0f}};
        return table[Wrap(origin, 4)];
    }
    case Image::FillMethod::Radial180:
    {
        static const RadialSetup table[] = {{{2, 1}, {0.5f, 0}, 180.0f},
                                            {{1, 2}, {0, 0.5f}, 90.0f},
                                            {{2, 1}, {0.5f, 1}, 0.0f},
                                            {{1, 2}, {1, 0.5f}, 270.0f}};
        return table[Wrap(origin, 4)];
    }
    default:
    {
        static const RadialSetup table[] = {{{1, 1}, {0.5f, 0.5f}, 270.0f},
                                            {{1, 1}, {0.5f, 0.5f}, 0.0f},
                                            {{1, 1}, {0.5f, 0.5f}, 90.0f},
                                            {{1, 1}, {0.5f, 0.5f}, 180.0f}};
        return table[Wrap(origin, 4)];
    }
    }
}

float Range(Image::FillMethod method)
{
    return method == Image::FillMethod::Radial90    ? 90.0f
           : method == Image::FillMethod::Radial180 ? 180.0f
                                                    : 360.0f;
}

float Normalize(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

glm::vec2 Direction(float degrees)
{
    const float r = glm::radians(degrees);
    return {std::cos(r), std::sin(r)};
}

// Where a ray from `c` (inside or on the border of [0, size]) leaves the rectangle.
glm::vec2 Exit(glm::vec2 c, glm::vec2 d, glm::vec2 size)
{
    // Direction components this small count as zero. The cosine of 90 degrees is about -4e-8 in
    // float, and without the cut-off a ray straight up from (0, 0) would stop at the left side at
    // once.
    const float eps = 1e-6f;
    float t = std::numeric_limits<float>::infinity();
    if (d.x > eps)
        t = std::min(t, (size.x - c.x) / d.x);
    else if (d.x < -eps)
        t = std::min(t, -c.x / d.x);
    if (d.y > eps)
        t = std::min(t, (size.y - c.y) / d.y);
    else if (d.y < -eps)
        t = std::min(t, -c.y / d.y);
    return c + d * std::max(t, 0.0f);
}

// Twice the signed area of a, b, c: positive when they run counter-clockwise with y up.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void AddQuad(std::vector<glm::vec2>& out, float x0, float y0, float x1, float y1)
{
    // Both triangles run clockwise, the winding Radial keeps too.
    out.insert(out.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
}

std::vector<glm::vec2> Radial(Image::FillMethod method, int origin, float amount, bool clockwise)
{
    const RadialSetup s = SetupFor(method, origin);
    const float range = Range(method);
    const float sweep = amount * range;
    const glm::vec2 c = s.centre * s.space;
    // Counter-clockwise runs the same range from its other end; a full turn has no other end.
    const float dir = clockwise ? -1.0f : 1.0f;
    // Radial90 at origin 0 starts at 90 degrees going clockwise, and at 90 - 90 = 0 going the
    // other way, so both cover the same quarter.
    const float begin = clockwise || range >= 360.0f ? s.start : s.start - range;

    // The wedge's outline: where its first edge leaves the rectangle, the corners inside it in
    // sweep order, where its last edge leaves. It is star-shaped around the centre, so a fan fills it.
    std::vector<std::pair<float, glm::vec2>> corners;
    const float eps = 1e-4f;
    for (glm::vec2 k : {glm::vec2(0, 0), glm::vec2(0, s.space.y), s.space, glm::vec2(s.space.x, 0)})
    {
        const glm::vec2 d = k - c;
        // A corner that is the centre itself has no angle.
        if (std::fabs(d.x) < eps && std::fabs(d.y) < eps)
            continue;
        const float angle = glm::degrees(std::atan2(d.y, d.x));
        // Degrees travelled from the first edge to this corner, in the direction of the sweep.
        const float rel = Normalize(dir > 0.0f ? angle - begin : begin - angle);
        // Corners lying on either edge are left out, as the exit points already cover them. With
        // Radial90, origin 0, clockwise and amount 0.75, the sweep is 67.5 and only (1, 1), at 45,
        // is kept, giving two triangles.
        if (rel > eps && rel < sweep - eps)
            corners.emplace_back(rel, k);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<glm::vec2> outline;
    outline.push_back(Exit(c, Direction(begin), s.space));
    for (const auto& corner : corners)
        outline.push_back(corner.second);
    outline.push_back(Exit(c, Direction(begin + dir * sweep), s.space));

    std::vector<glm::vec2> out;
    for (size_t i = 0; i + 1 < outline.size(); ++i)
    {
        glm::vec2 a = outline[i];
        glm::vec2 b = outline[i + 1];
        if (dir > 0.0f)
            std::swap(a, b); // keep every triangle clockwise
        // Skips slivers, such as those of a tiny sweep whose two edges leave at nearly the same
        // point.
        if (std::fabs(Cross(c, a, b)) < 1e-9f)
            continue;
        out.insert(out.end(), {c / s.space, a / s.space, b / s.space});
    }
    return out;
}

} // namespace

std::vector<glm::vec2> FillTriangles(Image::FillMethod method, int origin, float amount, bool clockwise)
{
    const float a = std::clamp(amount, 0.0f, 1.0f);
    std::vector<glm::vec2> out;
    if (!(a > 0.0f))
        return out; // also NaN: nothing filled
    switch (method)
    {
    case Image::FillMethod::Horizontal:
        // Amount 0.25 covers x from 0 to 0.25 from the left, or 0.75 to 1 from the right.
        if (Wrap(origin, 2) == Image::OriginHorizontal::Left)
            AddQuad(out, 0.0f, 0.0f, a, 1.0f);
        else
            AddQuad(out, 1.0f - a, 0.0f, 1.0f, 1.0f);
        return out;
    case Image::FillMethod::Vertical:
        if (Wrap(origin, 2) == Image::OriginVertical::Bottom)
            AddQuad(out, 0.0f, 0.0f, 1.0f, a);
        else
            AddQuad(out, 0.0f, 1.0f - a, 1.0f, 1.0f);
        return out;
    default:
        return Radial(method, origin, a, clockwise);
    }
}

std::vector<glm::vec2> MapToRect(const std::vector<glm::vec2>& unitPoints, const Rect& rect)
{
    std::vector<glm::vec2> out;
    out.reserve(unitPoints.size());
    for (glm::vec2 p : unitPoints)
        out.push_back(rect.PointAt(p));
    return out;
}

float TriangleArea(const std::vector<glm::vec2>& triangles)
{
    float area = 0.0f;
    // Takes absolute values, so winding does not matter, but overlapping triangles count twice. An
    // incomplete last triple is ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        area += std::fabs(Cross(triangles[i], triangles[i + 1], triangles[i + 2])) * 0.5f;
    return area;
}

bool TrianglesContain(const std::vector<glm::vec2>& triangles, glm::vec2 p)
{
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const float d1 = Cross(triangles[i], triangles[i + 1], p);
        const float d2 = Cross(triangles[i + 1], triangles[i + 2], p);
        const float d3 = Cross(triangles[i + 2], triangles[i], p);
        const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
        const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
        // Inside means no two signs disagree, which works for either winding and counts points on
        // an edge as contained.
        if (!(hasNeg && hasPos))
            return true;
    }
    return false;
}

} // namespace engine
