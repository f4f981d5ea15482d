/*
 * Blends corners, derives planes from three points, and sorts or cuts convex polygons by a plane.
 * SplitPolygon measures each corner with Distance, merges the sides into one verdict, and for a
 * crossing polygon asks Crossing for the shared cut corners, which Lerp blends. Both halves
 * inherit the parent's plane instead of deriving a new one, so repeated cuts do not tilt a
 * surface.
 */
#include "engine/csg/CsgPolygon.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

namespace engine {

CsgVertex CsgVertex::Lerp(const CsgVertex& other, double t) const
{
    CsgVertex v;
    v.position = position + (other.position - position) * t;
    v.normal = normal + (other.normal - normal) * t;
    v.uv = uv + (other.uv - uv) * t;
    v.color = color + (other.color - color) * t;
    return v;
}

bool CsgPlane::FromPoints(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, CsgPlane& out)
{
    const glm::dvec3 n = glm::cross(b - a, c - a);
    const double len = glm::length(n);
    // The length is twice the triangle's area; near zero, dividing by it would give a meaningless
    // normal, so `out` is left untouched.
    if (len < 1e-12)
        return false;
    out.normal = n / len;
    out.w = glm::dot(out.normal, a);
    return true;
}

double CsgPlane::Distance(const glm::dvec3& p) const
{
    return glm::dot(normal, p) - w;
}

void CsgPolygon::Flip()
{
    // Order, corner normals and plane must turn together, or the winding would contradict the
    // plane's normal.
    std::reverse(vertices.begin(), vertices.end());
    for (CsgVertex& v : vertices)
        v.Flip();
    plane.Flip();
}

namespace {
enum Side : int
{
    Coplanar = 0,
    Front = 1,
    Back = 2,
    Spanning = 3,
};

// Where the edge a-b meets the plane. Worked out from the lexically smaller end, so the two polygons
// that share the edge (and meet it from opposite ends) get the very same point.
CsgVertex Crossing(const CsgPlane& plane, const CsgVertex& a, const CsgVertex& b)
{
    const bool swap =
        std::lexicographical_compare(&b.position.x, &b.position.x + 3, &a.position.x, &a.position.x + 3);
    const CsgVertex& from = swap ? b : a;
    const CsgVertex& to = swap ? a : b;
    // With normal (1,0,0), w = 1 and an edge from x = 0 to x = 4, t is (1 - 0) / 4 = 0.25. The
    // caller passes ends on opposite sides of the plane, so the divisor is not zero.
    const double t = (plane.w - glm::dot(plane.normal, from.position)) /
                     glm::dot(plane.normal, to.position - from.position);
    return from.Lerp(to, std::clamp(t, 0.0, 1.0));
}
} // namespace

void SplitPolygon(const CsgPlane& plane, const CsgPolygon& polygon, std::vector<CsgPolygon>& coplanarFront,
                  std::vector<CsgPolygon>& coplanarBack, std::vector<CsgPolygon>& front,
                  std::vector<CsgPolygon>& back)
{
    const size_t n = polygon.vertices.size();
    int polygonSide = Coplanar;
    std::vector<int> sides(n);
    for (size_t i = 0; i < n; ++i)
    {
        const double d = plane.Distance(polygon.vertices[i].position);
        sides[i] = d < -csgEpsilon ? Back : d > csgEpsilon ? Front : Coplanar;
        // The sides are bit flags: Front | Back gives Spanning, while Coplanar adds nothing, so a
        // polygon merely touching the plane stays whole.
        polygonSide |= sides[i];
    }
    switch (polygonSide)
    {
    case Coplanar:
        (glm::dot(plane.normal, polygon.plane.normal) > 0.0 ? coplanarFront : coplanarBack)
            .push_back(polygon);
        break;
    case Front:
        front.push_back(polygon);
        break;
    case Back:
        back.push_back(polygon);
        break;
    default:
    {
        CsgPolygon f{{}, polygon.plane, polygon.material};
        CsgPolygon b{{}, polygon.plane, polygon.material};
        for (size_t i = 0; i < n; ++i)
        {
            const size_t j = (i + 1) % n;
            const CsgVertex& vi = polygon.vertices[i];
            if (sides[i] != Back)
                f.vertices.push_back(vi);
            if (sides[i] != Front)
                b.vertices.push_back(vi);
            // A corner on the plane joins both halves without a cut. Sides Front, Back, Coplanar
            // give front = v0, cut, v2 and back = cut, v1, v2.
            if ((sides[i] | sides[j]) == Spanning)
            {
                const CsgVertex cut = Crossing(plane, vi, polygon.vertices[j]);
                f.vertices.push_back(cut);
                b.vertices.push_back(cut);
            }
        }
        if (f.vertices.size() >= 3)
            front.push_back(std::move(f));
        if (b.vertices.size() >= 3)
            back.push_back(std::move(b));
        break;
    }
    }
}

} // namespace engine
