#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// A corner of a solid's surface, in double precision: the cuts of a boolean operation pile up, and
/// floats lose the shared edges after a few of them.
struct CsgVertex
{
    glm::dvec3 position{0.0};
    glm::dvec3 normal{0.0};
    glm::dvec2 uv{0.0};
    glm::dvec4 color{1.0};

    /// The point `t` of the way to `other`, every attribute blended alike.
    CsgVertex Lerp(const CsgVertex& other, double t) const;
    void Flip() { normal = -normal; }
};

/// Points whose distance to a plane is below this count as on it (world units).
constexpr double csgEpsilon = 1e-5;

/// The plane n·p = w; the solid lies behind it (against the normal).
struct CsgPlane
{
    glm::dvec3 normal{0.0, 1.0, 0.0};
    double w = 0.0;

    /// Through a, b, c with the normal cross(b - a, c - a); false when the three are (nearly) in a line.
    static bool FromPoints(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, CsgPlane& out);
    double Distance(const glm::dvec3& p) const;
    void Flip()
    {
        normal = -normal;
        w = -w;
    }
};

/// A flat convex piece of a solid's surface: corners in order (cross(b - a, c - a) along the plane's
/// normal, as for the engine's triangles), the plane it lies in, and the material slot it is drawn with.
struct CsgPolygon
{
    std::vector<CsgVertex> vertices;
    CsgPlane plane;
    int material = 0;

    void Flip();
};

/// Sorts `polygon` against `plane`. Pieces in the plane go to the coplanar list of their facing; a
/// polygon across the plane is cut in two. The lists may be the same vector.
void SplitPolygon(const CsgPlane& plane, const CsgPolygon& polygon, std::vector<CsgPolygon>& coplanarFront,
                  std::vector<CsgPolygon>& coplanarBack, std::vector<CsgPolygon>& front,
                  std::vector<CsgPolygon>& back);

} // namespace engine
