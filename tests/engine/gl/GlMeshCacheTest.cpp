// GPU copies of meshes: a mesh that grows at its end is written in place and only its tail is sent;
// what the buffers hold is always the mesh. Runs in a hidden window (test.sh starts Xvfb).
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/gl/GlMeshCache.h"
#include "engine/render/Mesh.h"
#include "engine/sdl/SdlPlatform.h"
#include "support/TestWindow.h"

namespace {

class GlMeshCacheTest : public testsupport::WindowTest
{
protected:
    void SetUp() override { (void)Open(); }

    // The buffers read back: positions of every vertex and the indices of each sub-mesh.
    static void ExpectBuffersHold(const engine::GlMesh& gl, const engine::Mesh& mesh)
    {
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
        std::vector<float> data(mesh.vertices.size() * 12);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                           data.data());
        for (size_t i = 0; i < mesh.vertices.size(); ++i)
        {
            ASSERT_EQ(data[i * 12 + 0], mesh.vertices[i].x) << "vertex " << i;
            ASSERT_EQ(data[i * 12 + 2], mesh.vertices[i].z) << "vertex " << i;
            ASSERT_EQ(data[i * 12 + 7], mesh.uv[i].y) << "vertex " << i;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
        ASSERT_EQ(gl.subMeshes.size(), mesh.subMeshes.size());
        for (size_t s = 0; s < mesh.subMeshes.size(); ++s)
        {
            ASSERT_EQ(static_cast<size_t>(gl.subMeshes[s].count), mesh.subMeshes[s].size())
                << "sub-mesh " << s;
            std::vector<uint32_t> indices(mesh.subMeshes[s].size());
            glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(gl.subMeshes[s].offset),
                               static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data());
            EXPECT_EQ(indices, mesh.subMeshes[s]) << "sub-mesh " << s;
        }
    }
};

// A strip of quads in two sub-meshes, `rings` pairs of vertices long, its last ring at `end`.
void Strip(engine::Mesh& mesh, int rings, float end)
{
    mesh.vertices.resize(static_cast<size_t>(rings) * 2);
    mesh.uv.resize(mesh.vertices.size());
    mesh.subMeshes.assign(2, {});
    for (int r = 0; r < rings; ++r)
    {
        const float z = r + 1 == rings ? end : static_cast<float>(r);
        mesh.vertices[static_cast<size_t>(r) * 2] = {0.0f, 0.0f, z};
        mesh.vertices[static_cast<size_t>(r) * 2 + 1] = {1.0f, 0.0f, z};
        mesh.uv[static_cast<size_t>(r) * 2] = mesh.uv[static_cast<size_t>(r) * 2 + 1] = {0.0f, z};
        if (r == 0)
            continue;
        const uint32_t a = static_cast<uint32_t>(r - 1) * 2, c = static_cast<uint32_t>(r) * 2;
        mesh.subMeshes[static_cast<size_t>(r % 2)].insert(mesh.subMeshes[static_cast<size_t>(r % 2)].end(),
                                                          {a, c, a + 1, a + 1, c, c + 1});
    }
}

TEST_F(GlMeshCacheTest, AMeshGrowingAtItsEndIsWrittenInPlaceTailOnly)
{
    engine::GlMeshCache cache;
    auto mesh = std::make_shared<engine::Mesh>();
    Strip(*mesh, 4, 3.0f);
    mesh->MarkChanged();
    const engine::GlMesh* gl = cache.Get(mesh);
    ASSERT_NE(gl, nullptr);
    ExpectBuffersHold(*gl, *mesh);

    // 300 frames of drawing: the last ring moves every frame, a ring is added every third.
    int rings = 4;
    uint64_t tailBytes = 0;
    for (int frame = 0; frame < 300; ++frame)
    {
        const int before = rings;
        if (frame % 3 == 0)
            ++rings;
        Strip(*mesh, rings, static_cast<float>(rings - 1) + 0.01f * static_cast<float>(frame % 3));
        // Everything from the old last ring on, and the quads into it.
        const uint32_t firstRing = static_cast<uint32_t>(before - 1);
        mesh->MarkChangedFrom(firstRing * 2, {(firstRing - 1) / 2 * 6, firstRing / 2 * 6});
        const engine::GlMeshCache::Stats was = cache.GetStats();
        gl = cache.Get(mesh);
        if (cache.GetStats().allocations == was.allocations) // a new buffer is filled whole
            tailBytes = std::max(tailBytes, cache.GetStats().bytesSent - was.bytesSent);
        if (frame % 50 == 0 || frame == 299)
            ExpectBuffersHold(*gl, *mesh);
    }
    // Room to grow: a few new buffers for 100 new rings, and any other frame sent only its end.
    EXPECT_LE(cache.GetStats().allocations, 10u);
    EXPECT_LT(tailBytes, 3 * 2 * 12 * sizeof(float) + 2 * 2 * 6 * sizeof(uint32_t) + 1);

    // Two frames' changes seen in one upload are both sent.
    Strip(*mesh, rings + 1, static_cast<float>(rings));
    mesh->MarkChangedFrom(static_cast<uint32_t>(rings - 1) * 2, {0, 0});
    mesh->vertices[0].x = -5.0f; // an edit of the start, told as a change of everything
    mesh->MarkChanged();
    gl = cache.Get(mesh);
    ExpectBuffersHold(*gl, *mesh);
}

TEST_F(GlMeshCacheTest, IndicesPastTheVerticesAreDroppedAndTheNextUploadIsWhole)
{
    engine::GlMeshCache cache;
    auto mesh = std::make_shared<engine::Mesh>();
    Strip(*mesh, 3, 2.0f);
    mesh->subMeshes[0].insert(mesh->subMeshes[0].end(), {0, 1, 99}); // a triangle past the end
    mesh->MarkChanged();
    const engine::GlMesh* gl = cache.Get(mesh);
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->subMeshes[0].count, 6); // 0, 1 kept and cut to whole triangles

    Strip(*mesh, 4, 3.0f); // now sound; told as a tail change
    mesh->MarkChangedFrom(4, {0, 6});
    gl = cache.Get(mesh);
    ExpectBuffersHold(*gl, *mesh);
}

} // namespace
