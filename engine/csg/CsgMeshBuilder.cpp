#include "engine/csg/CsgMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Corner positions merged on a grid of cells one tolerance wide: a point within the tolerance of a
// known one lies in one of the 27 cells around it.
class Welder
{
public:
    uint32_t Add(const glm::dvec3& p)
    {
        const std::array<int64_t, 3> cell = CellOf(p);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz)
                {
                    auto it = cells.find(Key({cell[0] + dx, cell[1] + dy, cell[2] + dz}));
                    if (it == cells.end())
                        continue;
                    for (uint32_t id : it->second)
                        if (glm::length(points[id] - p) <= CsgMeshBuilder::weldTolerance)
                            return id;
                }
        points.push_back(p);
        cells[Key(cell)].push_back(static_cast<uint32_t>(points.size() - 1));
        return static_cast<uint32_t>(points.size() - 1);
    }
    const std::vector<glm::dvec3>& Points() const { return points; }

private:
    static std::array<int64_t, 3> CellOf(const glm::dvec3& p)
    {
        const double s = CsgMeshBuilder::weldTolerance;
        return {static_cast<int64_t>(std::floor(p.x / s)), static_cast<int64_t>(std::floor(p.y / s)),
                static_cast<int64_t>(std::floor(p.z / s))};
    }
    static uint64_t Key(const std::array<int64_t, 3>& c)
    {
        uint64_t h = 1469598103934665603ull;
        for (int64_t v : c)
            h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
        return h;
    }
    std::vector<glm::dvec3> points;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells; // a hash clash only costs a distance test
};

struct Corner
{
    uint32_t point = 0; // welded position
    CsgVertex vertex;
};

struct WeldedPolygon
{
    std::vector<Corner> corners;
    glm::dvec3 normal{0.0};
    int material = 0;
};

// Welded points sorted by x, to find the ones near an edge quickly.
class PointIndex
{
public:
    explicit PointIndex(const std::vector<glm::dvec3>& pts) : points(pts)
    {
        order.resize(points.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return points[a].x < points[b].x; });
    }

    // Points strictly inside the segment a-b (closer to it than the tolerance, and farther than the
    // tolerance from both ends), with their position along it from 0 to 1, in order.
    std::vector<std::pair<double, uint32_t>> OnSegment(uint32_t a, uint32_t b) const
    {
        const double tol = CsgMeshBuilder::weldTolerance;
        const glm::dvec3 p = points[a], q = points[b];
        const glm::dvec3 d = q - p;
        const double len2 = glm::dot(d, d);
        std::vector<std::pair<double, uint32_t>> found;
        if (len2 <= tol * tol)
            return found;
        const double len = std::sqrt(len2);
        const glm::dvec3 lo = glm::min(p, q) - tol, hi = glm::max(p, q) + tol;
        auto first = std::lower_bound(order.begin(), order.end(), lo.x,
                                      [&](uint32_t i, double x) { return points[i].x < x; });
        for (auto it = first; it != order.end() && points[*it].x <= hi.x; ++it)
        {
            const uint32_t id = *it;
            const glm::dvec3& r = points[id];
            if (id == a || id == b || r.y < lo.y || r.y > hi.y || r.z < lo.z || r.z > hi.z)
                continue;
            const double t = glm::dot(r - p, d) / len2;
            if (t * len <= tol || (1.0 - t) * len <= tol)
                continue;
            if (glm::length(p + d * t - r) <= tol)
                found.emplace_back(t, id);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    const std::vector<glm::dvec3>& points;
    std::vector<uint32_t> order;
};

// Twice the area of triangle a, b, c measured along `normal`: positive when it turns the polygon's way.
double TurnArea(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::dvec3& normal)
{
    return glm::dot(glm::cross(b - a, c - a), normal);
}

bool InsideOrOn(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c,
                const glm::dvec3& normal)
{
    const double e = -1e-12;
    return TurnArea(a, b, p, normal) >= e && TurnArea(b, c, p, normal) >= e && TurnArea(c, a, p, normal) >= e;
}

// Cuts a convex polygon whose sides may hold extra corners in a straight line into triangles with area.
// An ear is cut at a corner that really turns and whose triangle holds no other corner; a plain fan
// would make flat triangles along a side with extra corners.
void Triangulate(const WeldedPolygon& poly, const std::vector<glm::dvec3>& points,
                 std::vector<std::array<size_t, 3>>& out)
{
    std::vector<size_t> left(poly.corners.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = i;
    auto pos = [&](size_t corner) { return points[poly.corners[corner].point]; };
    const double minArea = CsgMeshBuilder::weldTolerance * CsgMeshBuilder::weldTolerance;
    while (left.size() >= 3)
    {
        const size_t n = left.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i)
        {
            const size_t ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const glm::dvec3 a = pos(ia), b = pos(ib), c = pos(ic);
            if (TurnArea(a, b, c, poly.normal) <= minArea)
                continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k)
            {
                const size_t other = left[k];
                if (other == ia || other == ib || other == ic)
                    continue;
                const uint32_t id = poly.corners[other].point;
                if (id == poly.corners[ia].point || id == poly.corners[ib].point ||
                    id == poly.corners[ic].point)
                    continue;
                empty = !InsideOrOn(pos(other), a, b, c, poly.normal);
            }
            if (!empty)
                continue;
            out.push_back({ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut)
            return; // what is left has no area: all its corners lie in a line
    }
}

struct VertexKey
{
    uint32_t point;
    std::array<float, 9> attributes; // normal, uv, colour
    bool operator<(const VertexKey& o) const
    {
        return std::tie(point, attributes) < std::tie(o.point, o.attributes);
    }
};

} // namespace

std::shared_ptr<Mesh> CsgMeshBuilder::Build(std::vector<CsgPolygon> polygons, int materialCount,
                                            bool withColors)
{
    // 1. Weld: every corner takes the one position of its cluster; corners that fall together go.
    Welder welder;
    std::vector<WeldedPolygon> welded;
    welded.reserve(polygons.size());
    for (CsgPolygon& p : polygons)
    {
        WeldedPolygon w;
        w.normal = p.plane.normal;
        w.material = p.material;
        for (CsgVertex& v : p.vertices)
        {
            const uint32_t id = welder.Add(v.position);
            if (!w.corners.empty() && w.corners.back().point == id)
                continue;
            w.corners.push_back({id, v});
        }
        while (w.corners.size() > 1 && w.corners.front().point == w.corners.back().point)
            w.corners.pop_back();
        if (w.corners.size() >= 3)
            welded.push_back(std::move(w));
    }
    const std::vector<glm::dvec3>& points = welder.Points();

    // 2. T-junctions: a corner lying inside a side becomes a corner of that side too, with the side's
    // own normal, UV and colour at that point.
    const PointIndex index(points);
    for (WeldedPolygon& w : welded)
    {
        std::vector<Corner> withJunctions;
        const size_t n = w.corners.size();
        for (size_t i = 0; i < n; ++i)
        {
            const Corner& a = w.corners[i];
            const Corner& b = w.corners[(i + 1) % n];
            withJunctions.push_back(a);
            for (const auto& [t, id] : index.OnSegment(a.point, b.point))
                withJunctions.push_back({id, a.vertex.Lerp(b.vertex, t)});
        }
        w.corners = std::move(withJunctions);
    }

    // 3. Triangles, on shared vertices where position and attributes agree.
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "CSG";
    std::vector<std::vector<uint32_t>> subMeshes(static_cast<size_t>(std::max(materialCount, 1)));
    std::map<VertexKey, uint32_t> vertexOf;
    std::vector<std::array<size_t, 3>> triangles;
    for (const WeldedPolygon& w : welded)
    {
        triangles.clear();
        Triangulate(w, points, triangles);
        const size_t slot =
            static_cast<size_t>(std::clamp(w.material, 0, static_cast<int>(subMeshes.size()) - 1));
        for (const auto& tri : triangles)
            for (size_t corner : tri)
            {
                const Corner& c = w.corners[corner];
                glm::dvec3 normal = c.vertex.normal;
                const double len = glm::length(normal);
                normal = len > 1e-9 ? normal / len : w.normal;
                VertexKey key{c.point,
                              {static_cast<float>(normal.x), static_cast<float>(normal.y),
                               static_cast<float>(normal.z), static_cast<float>(c.vertex.uv.x),
                               static_cast<float>(c.vertex.uv.y), static_cast<float>(c.vertex.color.r),
                               static_cast<float>(c.vertex.color.g), static_cast<float>(c.vertex.color.b),
                               static_cast<float>(c.vertex.color.a)}};
                auto [it, added] = vertexOf.emplace(key, static_cast<uint32_t>(mesh->vertices.size()));
                if (added)
                {
                    mesh->vertices.push_back(glm::vec3(points[c.point]));
                    mesh->normals.push_back({key.attributes[0], key.attributes[1], key.attributes[2]});
                    mesh->uv.push_back({key.attributes[3], key.attributes[4]});
                    if (withColors)
                        mesh->colors.push_back(
                            {key.attributes[5], key.attributes[6], key.attributes[7], key.attributes[8]});
                }
                subMeshes[slot].push_back(it->second);
            }
    }
    for (auto& s : subMeshes)
        mesh->AddSubMesh(std::move(s));
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace engine
