#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "SplineFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"

namespace {

using engine::SplineMesh;

// On a straight road from z = 0: the road top's v runs with the distance along it, and its texture
// repeats `count` times over `length` (drawn v is fract(v * vRepeat)).
void ExpectRepetitions(const engine::Mesh& mesh, const glm::vec3& meshOrigin, float length, int count)
{
    EXPECT_NEAR(mesh.vRepeat * length, static_cast<float>(count), 1e-4f);
    for (uint32_t i : mesh.subMeshes[0])
        EXPECT_NEAR(mesh.uv[i].y, (mesh.vertices[i] + meshOrigin).z, 1e-3f);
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
    // Five repetitions of the texture, evenly over the length.
    ExpectRepetitions(mesh, origin, 10.0f, 5);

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
    ExpectRepetitions(*sm.GetMesh(), {0, 0, 0}, 10.0f, 4);

    spline.SetPointPosition(1, {0, 0, 20}); // auto mode: built and swept again in the frame
    f.headless.RunFrames(1);
    ExpectRepetitions(*sm.GetMesh(), {0, 0, 0}, 20.0f, 4);
}

// A road drawn point by point, its last point following the pen between commits, is rebuilt from its
// end only; the result is the same mesh a whole build gives, and the mesh says which tail changed.
TEST(SplineMesh, ARoadGrowingAtItsEndIsRebuiltFromThereAsAWholeBuildWouldBe)
{
    SplineFixture f;
    engine::SplineComputer& drawn = f.MakeSpline({{0, 0.1f, 0}, {0, 0.1f, 0}}, engine::SplineUpdateMode::Auto, 4);
    SplineMesh& growing = f.scene().Create("Drawn").Add<SplineMesh>();
    growing.spline = drawn;
    engine::SplineComputer& fresh = f.MakeSpline({{0, 0, 0}}, engine::SplineUpdateMode::None, 4);
    engine::SceneObject& freshObject = f.scene().Create("Fresh");
    SplineMesh& whole = freshObject.Add<SplineMesh>();
    whole.spline = fresh;
    f.headless.RunFrames(1);

    glm::vec3 pen{0, 0.1f, 0};
    int points = 2;
    for (int frame = 0; frame < 40; ++frame)
    {
        pen += glm::vec3(0.3f * std::sin(frame * 0.3f), 0.02f, 0.35f);
        const bool commit = frame % 3 == 2;
        if (commit)
            ++points;
        drawn.SetPoint(points - 1, engine::SplinePoint::At(pen));
        growing.GetChannel(0).count = points;
        const uint64_t before = growing.GetMesh()->version;
        f.headless.RunFrames(1);

        const engine::Mesh& m = *growing.GetMesh();
        engine::Mesh::TailChange tail;
        if (points >= 4) // a segment's curve reaches two control points back
        {
            ASSERT_TRUE(m.ChangedSince(before, tail)) << "frame " << frame;
            EXPECT_GT(tail.firstVertex, 0u) << "frame " << frame;
        }

        // The same points, built in one go.
        fresh.SetPoints(drawn.GetPoints());
        fresh.RebuildImmediate(true);
        whole.GetChannel(0).count = points;
        whole.RebuildImmediate();
        const engine::Mesh& w = *whole.GetMesh();
        ASSERT_EQ(m.vertices.size(), w.vertices.size()) << "frame " << frame;
        for (size_t i = 0; i < w.vertices.size(); ++i)
        {
            ASSERT_NEAR(glm::distance(m.vertices[i], w.vertices[i]), 0.0f, 1e-5f) << "vertex " << i;
            ASSERT_NEAR(glm::distance(m.normals[i], w.normals[i]), 0.0f, 1e-5f) << "vertex " << i;
            ASSERT_NEAR(glm::distance(m.uv[i], w.uv[i]), 0.0f, 1e-5f) << "vertex " << i;
        }
        EXPECT_EQ(m.subMeshes, w.subMeshes) << "frame " << frame;
        EXPECT_FLOAT_EQ(m.vRepeat, w.vRepeat);
        EXPECT_NEAR(glm::distance(m.bounds.Min(), w.bounds.Min()), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(m.bounds.Max(), w.bounds.Max()), 0.0f, 1e-5f);
    }
}

// Edges of the cross-section meeting at a shallow bend share one vertex; sharp corners keep two.
TEST(SplineMesh, SmoothProfileEdgesShareTheirVertexAndSharpCornersDoNot)
{
    SplineFixture f;
    engine::SplineComputer& spline = f.MakeSpline({{0, 0, 0}, {0, 0, 10}}, engine::SplineUpdateMode::Auto, 2);
    SplineMesh& sm = f.scene().Create("Road").Add<SplineMesh>();
    sm.spline = spline;
    engine::RoadProfile arch; // a low arch of four edges bending by 20 degrees, then a sharp drop
    arch.edges = {{{-2.0f, 0.0f}, {-1.0f, 0.35f}, 0},
                  {{-1.0f, 0.35f}, {0.0f, 0.5f}, 0},
                  {{0.0f, 0.5f}, {1.0f, 0.35f}, 0},
                  {{1.0f, 0.35f}, {2.0f, 0.0f}, 0},
                  {{2.0f, 0.0f}, {2.0f, -1.0f}, 1}};
    sm.GetChannel(0).profile = arch;
    f.headless.RunFrames(1);
    const engine::Mesh& mesh = *sm.GetMesh();
    const size_t rings = spline.GetSpline().Samples().size();
    ASSERT_EQ(rings, 3u);
    EXPECT_EQ(mesh.vertices.size(), rings * 7); // 5 arch vertices, the drop's two of its own

    // The shared top vertex looks straight up, between its two faces.
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
    {
        if (std::abs(mesh.vertices[i].x) < 1e-4f && mesh.vertices[i].y > 0.4f)
        {
            EXPECT_NEAR(mesh.normals[i].y, 1.0f, 1e-4f);
        }
    }

    // The default road's corners are all square: nothing is shared.
    sm.GetChannel(0).profile = engine::RoadProfile::FlatRoad();
    f.headless.RunFrames(1);
    EXPECT_EQ(sm.GetMesh()->vertices.size(), rings * 16);
}

} // namespace

// A hairpin tighter than the road is wide: the inner side of each ring would reach back behind the ring
// before and fold the road over itself, upside-down faces with the dark underside showing through the top.
// The inner edge pinches instead: no ring reaches back, the top faces up everywhere, and a road drawn
// into the same hairpin point by point comes out as the whole build.
TEST(SplineMesh, AHairpinTighterThanTheRoadPinchesItsInnerEdgeInsteadOfFolding)
{
    const std::vector<glm::vec3> hairpin = {{0, 0, 0},    {0, 0, 3},    {0, 0, 6},   {0.7f, 0, 7},
                                            {1.4f, 0, 6}, {1.4f, 0, 3}, {1.4f, 0, 0}};
    SplineFixture f;
    engine::SplineComputer& spline = f.MakeSpline(hairpin, engine::SplineUpdateMode::Auto, 8);
    engine::SceneObject& road = f.scene().Create("RoadMesh");
    SplineMesh& sm = road.Add<SplineMesh>();
    sm.spline = spline;
    sm.GetChannel(0).profile = engine::RoadProfile::FlatRoad(2.3f, -0.004f, 0.14f, 0.25f);
    f.headless.RunFrames(1);
    const engine::Mesh& mesh = *sm.GetMesh();
    ASSERT_FALSE(mesh.subMeshes[0].empty());

    const auto& samples = spline.GetSpline().Samples();
    const size_t ring = mesh.vertices.size() / samples.size();
    ASSERT_EQ(ring * samples.size(), mesh.vertices.size());
    for (size_t r = 1; r < samples.size(); ++r)
        for (size_t k = 0; k < ring; ++k)
        {
            const glm::vec3 step = mesh.vertices[r * ring + k] - mesh.vertices[(r - 1) * ring + k];
            EXPECT_GE(glm::dot(step, samples[r].forward), -1e-5f) << "ring " << r << " vertex " << k;
        }
    int upsideDown = 0;
    for (size_t i = 0; i < mesh.subMeshes[0].size(); i += 3)
    {
        const auto& t = mesh.subMeshes[0];
        const glm::vec3 a = mesh.vertices[t[i]], b = mesh.vertices[t[i + 1]], c = mesh.vertices[t[i + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) > 1e-6f && face.y < 0.0f)
            ++upsideDown;
    }
    EXPECT_EQ(upsideDown, 0) << "top triangles turned over";

    // Grown point by point, as a player draws it.
    engine::SplineComputer& drawn = f.MakeSpline({hairpin[0], hairpin[0]}, engine::SplineUpdateMode::Auto, 8);
    SplineMesh& growing = f.scene().Create("Drawn").Add<SplineMesh>();
    growing.spline = drawn;
    growing.GetChannel(0).profile = sm.GetChannel(0).profile;
    f.headless.RunFrames(1);
    for (size_t n = 1; n < hairpin.size(); ++n)
    {
        drawn.SetPoint(static_cast<int>(n), engine::SplinePoint::At(hairpin[n]));
        f.headless.RunFrames(1);
    }
    const engine::Mesh& g = *growing.GetMesh();
    ASSERT_EQ(g.vertices.size(), mesh.vertices.size());
    for (size_t i = 0; i < g.vertices.size(); ++i)
        ASSERT_NEAR(glm::distance(g.vertices[i], mesh.vertices[i]), 0.0f, 1e-5f) << "vertex " << i;
    EXPECT_EQ(g.subMeshes, mesh.subMeshes);
}
