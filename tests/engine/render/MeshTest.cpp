/*
 * Checks the built-in shapes and the computing of normals for meshes. The shape test runs one
 * table through the same checks of array sizes, bounds, normals, texture coordinates and winding.
 * The normals tests build small meshes by hand, adding vertices before the sub-mesh that indexes
 * them and recalculating last, and also check which index lists are refused.
 */
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Assert.h"
#include "engine/render/Primitives.h"

using engine::Mesh;

namespace {

struct PrimitiveCase
{
    const char* what;
    std::function<std::shared_ptr<Mesh>()> make;
    glm::vec3 size;
    bool closed; // every face points away from the centre
};

} // namespace

TEST(Primitives, HaveUnitNormalsOutwardFacesAndTheUsualSizes)
{
    // The sizes are full extents, so the sphere has a diameter of 1. Plane and quad are not
    // closed: their centre lies in the surface itself, so "away from the centre" has no meaning
    // for them.
    const PrimitiveCase cases[] = {
        {"cube", [] { return engine::Primitives::Cube(); }, {1, 1, 1}, true},
        {"sphere", [] { return engine::Primitives::Sphere(); }, {1, 1, 1}, true},
        {"cylinder", [] { return engine::Primitives::Cylinder(); }, {1, 2, 1}, true},
        {"plane", [] { return engine::Primitives::Plane(); }, {10, 0, 10}, false},
        {"quad", [] { return engine::Primitives::Quad(); }, {1, 1, 0}, false},
    };
    for (const PrimitiveCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<Mesh> m = c.make();
        // These sizes are asserted, not just expected, because the loops below index normals and
        // uv by vertex number and would read past the end.
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        ASSERT_EQ(m->subMeshes.size(), 1u);
        EXPECT_GT(m->TriangleCount(), 0u);
        EXPECT_NEAR(glm::length(m->bounds.size - c.size), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(m->bounds.center), 0.0f, 1e-4f);
        for (size_t i = 0; i < m->vertices.size(); ++i)
        {
            EXPECT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f);
            EXPECT_GE(m->uv[i].x, 0.0f);
            EXPECT_LE(m->uv[i].x, 1.0f);
            EXPECT_GE(m->uv[i].y, 0.0f);
            EXPECT_LE(m->uv[i].y, 1.0f);
        }
        const auto& tris = m->subMeshes[0];
        int wrong = 0;
        for (size_t i = 0; i < tris.size(); i += 3)
        {
            const glm::vec3 a = m->vertices[tris[i]], b = m->vertices[tris[i + 1]],
                            d = m->vertices[tris[i + 2]];
            // The cross product follows the order of the corners, so swapping two of them flips
            // it. A triangle without area gives zero and is counted as wrong, since the
            // comparisons below use <=.
            const glm::vec3 face = glm::cross(b - a, d - a);
            // The winding rule of Mesh: the face normal agrees with the vertex normals ...
            if (glm::dot(face, m->normals[tris[i]] + m->normals[tris[i + 1]] + m->normals[tris[i + 2]]) <=
                0.0f)
                ++wrong;
            // ... and, for closed shapes, points outwards.
            if (c.closed && glm::dot(face, (a + b + d) / 3.0f) <= 0.0f)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Primitives, PlaneAndQuadFaceTheirDocumentedSides)
{
    EXPECT_EQ(engine::Primitives::Plane()->normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(engine::Primitives::Quad()->normals[0], glm::vec3(0, 0, -1));
}

TEST(MeshNormals, SharedVerticesAverageAndHardEdgesStay)
{
    // A roof of two faces sharing the ridge: the ridge vertices point straight up, the eaves keep their
    // slope.
    Mesh roof;
    roof.vertices = {{-1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {-1, 0, 1}, {1, 0, 0}, {1, 0, 1}};
    // Two triangles per slope. Vertex 1 touches one triangle on the left and two on the right, so
    // a plain sum would lean: (-1,1,0) + 2 * (1,1,0) = (1,3,0). Pointing straight up needs both
    // slopes to count equally, as they do when weighted by corner angle: 90 degrees on the left,
    // 54.7 + 35.3 on the right.
    roof.AddSubMesh({0, 3, 2, 0, 2, 1, 1, 2, 5, 1, 5, 4});
    roof.RecalculateNormals();
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(glm::length(roof.normals[1] - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(roof.normals[2] - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(roof.normals[0] - glm::vec3(-s, s, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(roof.normals[4] - glm::vec3(s, s, 0)), 0.0f, 1e-5f);

    // A cube's faces share no vertices: recalculating keeps them flat.
    const auto cube = engine::Primitives::Cube();
    // A copy of the vector, since RecalculateNormals overwrites the mesh's own.
    const auto before = cube->normals;
    cube->RecalculateNormals();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(glm::length(cube->normals[i] - before[i]), 0.0f, 1e-5f);
}

TEST(MeshNormals, BadSubMeshesAreRefused)
{
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Refused because two indices make no whole triangle; the next list is refused because index 3
    // is past the three vertices present.
    EXPECT_THROW(m.AddSubMesh({0, 1}), engine::AssertionFailed);
    EXPECT_THROW(m.AddSubMesh({0, 1, 3}), engine::AssertionFailed);
    m.AddSubMesh({0, 2, 1});
    m.vertices.push_back({5, 5, 5}); // unused vertex
    m.RecalculateNormals();
    // No triangle touches this vertex, so there is nothing to average; it gets straight up instead
    // of the NaN that normalising a zero vector would give.
    EXPECT_EQ(m.normals[3], glm::vec3(0, 1, 0));
    // The order 0, 2, 1 gives (0,1,0) x (1,0,0) = (0,0,-1), so the face looks along negative z.
    EXPECT_NEAR(m.normals[0].z, -1.0f, 1e-6f);
}
