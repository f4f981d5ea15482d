#include <algorithm>
#include <set>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "SplineFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineMesh.h"

namespace {

using engine::SplineMesh;

// The z values (world) where a repetition's UV run starts on the road top.
std::set<int> RunStarts(const engine::Mesh& mesh, const glm::vec3& meshOrigin)
{
    std::set<int> starts;
    for (uint32_t i : mesh.subMeshes[0])
        if (mesh.uv[i].y == 0.0f)
            starts.insert(static_cast<int>(std::lround((mesh.vertices[i] + meshOrigin).z * 100)));
    return starts;
}

TEST(SplineMesh, SweepsARoadWithTwoSlotsAndItsRepetitions)
{
    SplineFixture f;
    engine::SplineComputer& spline =
        f.MakeSpline({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}}, engine::SplineUpdateMode::Auto, 4);
    engine::SceneObject& road = f.scene().Create("RoadMesh");
    road.transform.SetPosition({5, 1, 0});
    SplineMesh& sm = road.Add<SplineMesh>();
    sm.spline = spline;
    sm.GetChannel(0).count = 5;
    f.headless.RunFrames(1);

    const engine::MeshRenderer* renderer = road.Get<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->mesh, sm.GetMesh());
    const engine::Mesh& mesh = *sm.GetMesh();
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    ASSERT_FALSE(mesh.subMeshes[0].empty());
    ASSERT_FALSE(mesh.subMeshes[1].empty());
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());

    // Vertices are in the road object's space: moved back to world they lie along the spline.
    const glm::vec3 origin = road.transform.Position();
    for (const glm::vec3& v : mesh.vertices)
    {
        EXPECT_NEAR((v + origin).z, std::clamp((v + origin).z, 0.0f, 10.0f), 1e-4f);
        EXPECT_LE(std::abs((v + origin).x), 1.2f);
    }
    // Five repetitions, each with its own UV run, evenly over the length.
    EXPECT_EQ(RunStarts(mesh, origin), (std::set<int>{0, 200, 400, 600, 800}));

    // Every face looks the way its normals say, and the road top looks up.
    for (size_t slot = 0; slot < 2; ++slot)
    {
        const auto& tris = mesh.subMeshes[slot];
        ASSERT_EQ(tris.size() % 3, 0u);
        for (size_t i = 0; i < tris.size(); i += 3)
        {
            const glm::vec3 a = mesh.vertices[tris[i]], b = mesh.vertices[tris[i + 1]],
                            c = mesh.vertices[tris[i + 2]];
            const glm::vec3 face = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(face, mesh.normals[tris[i]]), 0.0f);
            if (slot == 0)
            {
                EXPECT_GT(mesh.normals[tris[i]].y, 0.999f);
            }
        }
    }
}

TEST(SplineMesh, RebuildsWhenItsInputsChangeAndOnlyThen)
{
    SplineFixture f;
    engine::SplineComputer& spline = f.MakeSpline({{0, 0, 0}, {0, 0, 10}});
    SplineMesh& sm = f.scene().Create("RoadMesh").Add<SplineMesh>();
    sm.spline = spline;
    f.headless.RunFrames(1);
    const uint64_t built = sm.GetMesh()->version;

    f.headless.RunFrames(3);
    EXPECT_EQ(sm.GetMesh()->version, built); // nothing changed: no work

    sm.GetChannel(0).count = 4;
    f.headless.RunFrames(1);
    EXPECT_EQ(RunStarts(*sm.GetMesh(), {0, 0, 0}), (std::set<int>{0, 250, 500, 750}));

    spline.SetPointPosition(1, {0, 0, 20}); // auto mode: built and swept again in the frame
    f.headless.RunFrames(1);
    EXPECT_EQ(RunStarts(*sm.GetMesh(), {0, 0, 0}), (std::set<int>{0, 500, 1000, 1500}));
}

} // namespace
