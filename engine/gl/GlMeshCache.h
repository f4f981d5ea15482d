#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/Mesh.h"

namespace engine {

/// A mesh on the GPU: one vertex buffer (position, normal, uv, colour) and one index buffer holding
/// every sub-mesh in a region of its own, each with room to grow once the mesh has changed.
struct GlMesh
{
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    struct Range
    {
        GLsizei count = 0;
        size_t offset = 0; // bytes into the index buffer
    };
    std::vector<Range> subMeshes;
    // Box of the vertices in the mesh's space, for culling: measured on a whole upload, the mesh's own
    // bounds after a tail change.
    glm::vec3 low{0.0f}, high{0.0f};
};

/// GPU copies of meshes, uploaded on first use and again when the mesh's version changes; copies of
/// meshes that are gone are deleted by Collect(). A mesh that changes keeps its buffers: what fits is
/// written in place, and after a tail change (Mesh::MarkChangedFrom) only the tail is sent.
class GlMeshCache
{
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// nullptr for a null or empty mesh.
    const GlMesh* Get(const std::shared_ptr<Mesh>& mesh);
    void Collect();
    /// The context was lost: forget every GL name.
    void Abandon() { meshes.clear(); }
    int Count() const { return static_cast<int>(meshes.size()); }

    /// What the uploads so far cost: buffers (re)made and bytes sent. For tests and benchmarks.
    struct Stats
    {
        uint64_t allocations = 0;
        uint64_t bytesSent = 0;
    };
    const Stats& GetStats() const { return stats; }

private:
    struct Entry
    {
        std::weak_ptr<const Mesh> source;
        uint64_t version = 0;
        GlMesh gl;
        size_t vertexCapacity = 0;              // vertices the buffer holds
        std::vector<size_t> indexCapacity;      // per sub-mesh region, in indices
        bool indicesExact = false;              // every index was in range: GL counts match the mesh's
        int uploads = 0;
    };
    void Upload(const Mesh& mesh, Entry& e);
    static void Release(GlMesh& gl);

    std::map<const Mesh*, Entry> meshes; // lookup by address only; the weak pointer tells reuse
    Stats stats;
};

} // namespace engine
