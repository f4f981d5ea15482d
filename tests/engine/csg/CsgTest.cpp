/*
 * Checks the mesh that Csg::Subtract returns by measuring it instead of comparing it with a stored
 * result. Model places an operand in the world, and the resulting mesh goes through independent
 * measures: Watertight pairs up the edges between the corners that Triangles numbers, Volume sums
 * signed tetrahedra, and Hits counts surfaces along a ray. Volume means something only for a
 * closed surface, so the tests pair it with Watertight. One test looks closely at a drilled cube
 * with its materials and normals; the others cover shared faces, misses and a curved cutter.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/csg/Csg.h"
#include "engine/render/Primitives.h"

namespace {

using engine::Csg;
using engine::CsgModel;
using engine::CsgResult;
using engine::Mesh;

CsgModel Model(std::shared_ptr<Mesh> mesh, glm::vec3 position = glm::vec3(0.0f),
               glm::vec3 scale = glm::vec3(1.0f), const char* material = "m")
{
    // Translation times scale: a vertex is scaled first and moved after, so position stays in
    // world units. A y scale of 0.2 turns the cube's -0.5..0.5 into -0.1..0.1.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::scale(m, scale);
    // Each call makes its own Material, so a test can tell the two operands' materials apart by
    // pointer.
    return {std::move(mesh), m, {std::make_shared<engine::Material>(material)}};
}

// Corners by position: vertices that only differ in normal or UV are one corner of the surface.
std::vector<std::array<int, 3>> Triangles(const Mesh& mesh)
{
    // One map serves all sub-meshes, so an edge where the cube's face meets the hole's wall still
    // finds its partner. Keys are exact floats: corners that differ in the last bit get two ids
    // and show up as open edges.
    std::map<std::array<float, 3>, int> ids;
    std::vector<std::array<int, 3>> out;
    for (const auto& sub : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3)
        {
            std::array<int, 3> tri{};
            for (int k = 0; k < 3; ++k)
            {
                const glm::vec3 p = mesh.vertices[sub[i + static_cast<size_t>(k)]];
                // ids.size() is read before the insertion, so a new position gets the next free
                // number and a known one keeps its own.
                tri[static_cast<size_t>(k)] =
                    ids.emplace(std::array<float, 3>{p.x, p.y, p.z}, ids.size()).first->second;
            }
            out.push_back(tri);
        }
    return out;
}

// Closed and consistently turned: every edge a->b of a triangle is met by exactly one b->a of another,
// and no triangle repeats a corner.
::testing::AssertionResult Watertight(const Mesh& mesh)
{
    std::map<std::pair<int, int>, int> edges;
    for (const auto& t : Triangles(mesh))
        for (int k = 0; k < 3; ++k)
        {
            const int a = t[static_cast<size_t>(k)], b = t[static_cast<size_t>((k + 1) % 3)];
            if (a == b)
                return ::testing::AssertionFailure() << "a triangle repeats a corner";
            ++edges[{a, b}];
        }
    int open = 0, shared = 0;
    for (const auto& [edge, count] : edges)
    {
        auto back = edges.find({edge.second, edge.first});
        const int reverse = back == edges.end() ? 0 : back->second;
        // A flipped triangle runs its edges the same way as its neighbours, which gives count 2
        // and reverse 0. A missing triangle leaves three edges without a reverse. An empty mesh
        // has no edges and passes.
        if (count != 1 || reverse != 1)
            ++open;
        else
            ++shared;
    }
    if (open > 0)
        return ::testing::AssertionFailure()
               << open << " of " << open + shared << " edges are not shared by two";
    return ::testing::AssertionSuccess();
}

double Volume(const Mesh& mesh)
{
    double v = 0.0;
    for (const auto& sub : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3)
        {
            const glm::dvec3 a(mesh.vertices[sub[i]]), b(mesh.vertices[sub[i + 1]]),
                c(mesh.vertices[sub[i + 2]]);
            // Signed volume of the tetrahedron between the origin and the triangle; over a closed
            // surface the parts outside the solid cancel. Corners (1,0,0), (0,1,0), (0,0,1) give
            // 1/6. A mesh turned inside out gives a negative sum, so the sign checks the winding
            // too.
            v += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    return v;
}

// How many triangles the ray from `origin` along `dir` passes through.
int Hits(const Mesh& mesh, glm::dvec3 origin, glm::dvec3 dir)
{
    int hits = 0;
    for (const auto& sub : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3)
        {
            const glm::dvec3 a(mesh.vertices[sub[i]]), b(mesh.vertices[sub[i + 1]]),
                c(mesh.vertices[sub[i + 2]]);
            const glm::dvec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
            const double det = glm::dot(e1, p);
            // The ray runs parallel to the triangle, or the triangle has no area; dividing by det
            // would give no usable u, v or t.
            if (std::fabs(det) < 1e-12)
                continue;
            const glm::dvec3 s = origin - a;
            const double u = glm::dot(s, p) / det;
            const glm::dvec3 q = glm::cross(s, e1);
            const double v = glm::dot(dir, q) / det;
            const double t = glm::dot(e2, q) / det;
            // Either sign of det counts, so surfaces are hit from the front and from behind. The
            // bounds are inclusive: a ray exactly through an edge shared by two triangles counts
            // both, so aim test rays off the edges.
            if (u >= 0 && v >= 0 && u + v <= 1 && t > 0)
                ++hits;
        }
    return hits;
}

TEST(CsgSubtract, CubeMinusHalfCylinderIsAClosedCubeWithAHoleThrough)
{
    const int segments = 24;
    const CsgModel cube = Model(engine::Primitives::Cube(), {}, glm::vec3(1.0f), "cube");
    const CsgModel cylinder = Model(engine::Primitives::Cylinder(segments), {}, glm::vec3(0.5f), "cylinder");
    const CsgResult cut = Csg::Subtract(cube, cylinder);
    ASSERT_NE(cut.mesh, nullptr);
    const Mesh& mesh = *cut.mesh;

    EXPECT_TRUE(Watertight(mesh));

    // The cylinder is 0.25 round and 1 high, as high as the cube: its 24-sided prism goes right through.
    const double r = 0.25;
    // 24 triangles of area 0.5 * r * r * sin(15 degrees), times height 1: about 0.1941, against
    // 0.1963 for the round cylinder.
    const double prism = 0.5 * segments * r * r * std::sin(2.0 * glm::pi<double>() / segments);
    const double round = glm::pi<double>() * r * r;
    EXPECT_NEAR(Volume(mesh), 1.0 - prism, 1e-5);
    EXPECT_NEAR(Volume(mesh), 1.0 - round, round - prism + 1e-5) << "within the tessellation error";

    EXPECT_EQ(Hits(mesh, {0, 2, 0}, {0, -1, 0}), 0) << "along the axis the ray passes through the hole";
    EXPECT_EQ(Hits(mesh, {0.2, 2, 0.05}, {0, -1, 0}), 0) << "anywhere inside the hole";
    EXPECT_EQ(Hits(mesh, {0.4, 2, 0.0}, {0, -1, 0}), 2) << "beside the hole it meets top and bottom";
    EXPECT_EQ(Hits(mesh, {-2, 0.1, 0.01}, {1, 0, 0}), 4)
        << "across: cube wall, hole wall, hole wall, cube wall";

    // Sub-mesh 0 is the cube's, drawn with its material; sub-mesh 1 the hole's wall, with the cylinder's.
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    ASSERT_EQ(cut.materials.size(), 2u);
    EXPECT_EQ(cut.materials[0], cube.materials[0]);
    EXPECT_EQ(cut.materials[1], cylinder.materials[0]);
    ASSERT_FALSE(mesh.subMeshes[0].empty());
    ASSERT_FALSE(mesh.subMeshes[1].empty());
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    for (uint32_t i : mesh.subMeshes[0])
    {
        const glm::vec3 n = mesh.normals[i];
        const glm::vec3 a = glm::abs(n);
        EXPECT_NEAR(std::max({a.x, a.y, a.z}), 1.0f, 1e-5f) << "the cube's faces keep their flat normals";
        // Outward: the normal points the way its face lies from the centre.
        EXPECT_GT(glm::dot(n, mesh.vertices[i]), 0.2f);
    }
    for (uint32_t i : mesh.subMeshes[1])
    {
        const glm::vec3 n = mesh.normals[i], p = mesh.vertices[i];
        EXPECT_NEAR(n.y, 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        // Smooth normals of the cylinder, turned round: into the hole, towards its axis.
        EXPECT_LT(glm::dot(glm::vec2(n.x, n.z), glm::normalize(glm::vec2(p.x, p.z))), -0.99f);
    }
}

TEST(CsgSubtract, SharedFacesCornersAndMissesStayClosed)
{
    struct Case
    {
        const char* what;
        glm::vec3 position, scale;
        // What must remain of the unit cube: the corner cube overlaps it by 0.5 * 0.5 * 0.5 =
        // 0.125, which leaves 0.875.
        double volume;
    };
    const Case cases[] = {
        {"corner cube: three faces cut", {0.5f, 0.5f, 0.5f}, glm::vec3(1.0f), 0.875},
        {"half overlap: four faces shared", {0.5f, 0.0f, 0.0f}, glm::vec3(1.0f), 0.5},
        {"slab through the middle: shared faces on four sides", {0, 0, 0}, {1.0f, 0.2f, 1.0f}, 0.8},
        {"touching side by side", {1.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 1.0},
        {"far away", {5, 5, 5}, glm::vec3(1.0f), 1.0},
        {"a larger cube around it: nothing left", {0, 0, 0}, glm::vec3(2.0f), 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CsgResult cut = Csg::Subtract(Model(engine::Primitives::Cube()),
                                            Model(engine::Primitives::Cube(), c.position, c.scale));
        EXPECT_NEAR(Volume(*cut.mesh), c.volume, 1e-5);
        EXPECT_TRUE(Watertight(*cut.mesh));
        // A volume near zero could also come from leftover triangles that cancel out, so the case
        // with nothing left must have no triangles at all, and the other cases must have some.
        EXPECT_EQ(cut.mesh->TriangleCount() == 0, c.volume == 0.0);
    }
}

TEST(CsgSubtract, SphereCarvedFromACornerIsClosed)
{
    // Curved against flat, many cuts at odd angles: the welding and T-junction repair carry the load here.
    const CsgResult cut = Csg::Subtract(Model(engine::Primitives::Cube()),
                                        Model(engine::Primitives::Sphere(16, 10), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(Watertight(*cut.mesh));
    // About 0.0654, since the ball's centre sits on the cube's corner and one octant lies inside.
    // The remainder is then about 0.9346.
    const double eighth = 4.0 / 3.0 * glm::pi<double>() * 0.125 / 8.0; // of a ball 0.5 round
    EXPECT_NEAR(Volume(*cut.mesh), 1.0 - eighth, 0.01) << "within the tessellation error";
}

} // namespace
