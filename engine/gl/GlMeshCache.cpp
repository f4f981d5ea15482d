/*
 * Keeps GPU buffers in step with meshes held elsewhere. Get finds the entry by mesh address,
 * resets it if the address now belongs to another mesh, and calls Upload when the version differs.
 * Upload then chooses between new storage, a full rewrite in place and sending the tail alone,
 * guided by the capacities and flags the previous upload left in the entry. Collect frees the
 * buffers of meshes that have expired. Apart from Abandon, whatever touches buffers needs the GL
 * context to be current.
 */
#include "engine/gl/GlMeshCache.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

namespace {

// Counted in floats, so byte offsets multiply by sizeof(float): 48 bytes per vertex. Interleave
// and the attribute setup in Upload must both agree with this layout.
constexpr size_t stride = 12; // floats: position 3, normal 3, uv 2, colour 4

// Vertices [first, end) interleaved as the shaders read them.
void Interleave(const Mesh& mesh, size_t first, std::vector<float>& data)
{
    const size_t n = mesh.vertices.size();
    data.resize((n - first) * stride);
    for (size_t i = first; i < n; ++i)
    {
        float* v = &data[(i - first) * stride];
        const glm::vec3& p = mesh.vertices[i];
        // Attribute arrays may be shorter than the vertex array; the missing entries get an upward
        // normal, zero uv and white.
        const glm::vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
        v[6] = uv.x, v[7] = uv.y;
        v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
}

// Room for a mesh that has changed before and will likely grow again.
size_t WithRoom(size_t n)
{
    // 100 elements reserve 100 + 50 + 64 = 214; the constant gives even an empty sub-mesh some
    // room.
    return n + n / 2 + 64;
}

} // namespace

GlMeshCache::~GlMeshCache()
{
    for (auto& [key, e] : meshes)
        Release(e.gl);
}

void GlMeshCache::Release(GlMesh& gl)
{
    // The three names are generated together, so the vertex array stands for all of them.
    // Resetting the struct afterwards makes a second Release do nothing.
    if (gl.vao != 0)
    {
        glDeleteVertexArrays(1, &gl.vao);
        glDeleteBuffers(1, &gl.vbo);
        glDeleteBuffers(1, &gl.ibo);
    }
    gl = GlMesh{};
}

// Needs at least one vertex, which Get ensures: the box below starts from vertices[0].
void GlMeshCache::Upload(const Mesh& mesh, Entry& e)
{
    GlMesh& gl = e.gl;
    const size_t n = mesh.vertices.size();
    const size_t subCount = mesh.subMeshes.size();
    const bool changing = e.uploads > 0; // a mesh seen before: it changes at run time

    // The tail alone is enough when the buffers hold the mesh as of a recent version and it fits.
    Mesh::TailChange tail;
    // Earlier dropped indices would have shifted the later ones in the buffer, so tail positions
    // only match while indicesExact holds. The sub-mesh limit is tested before tail.firstIndex is
    // read.
    bool partial = gl.vao != 0 && e.indicesExact && subCount <= Mesh::TailChange::maxSubMeshes &&
                   e.indexCapacity.size() == subCount && mesh.ChangedSince(e.version, tail);
    bool fits = gl.vao != 0 && n <= e.vertexCapacity && e.indexCapacity.size() == subCount;
    for (size_t s = 0; fits && s < subCount; ++s)
        fits = mesh.subMeshes[s].size() <= e.indexCapacity[s];
    // New storage has undefined contents, so a tail alone would leave the front of the buffers
    // unset.
    if (!fits)
        partial = false;

    // Indices past the vertices would read outside the buffer: they are dropped, and the counts of
    // that mesh then differ from its own, so its next upload is a whole one.
    bool exact = true;
    // Holds just the indices to send; firstIndex is where they start within the sub-mesh's region.
    // It is clamped because the sub-mesh may have shrunk below the tail's start.
    std::vector<std::vector<uint32_t>> cleaned(subCount);
    std::vector<size_t> firstIndex(subCount, 0);
    for (size_t s = 0; s < subCount; ++s)
    {
        const std::vector<uint32_t>& sub = mesh.subMeshes[s];
        firstIndex[s] = partial ? std::min<size_t>(tail.firstIndex[s], sub.size()) : 0;
        for (size_t i = firstIndex[s]; i < sub.size(); ++i)
        {
            if (sub[i] < n)
                cleaned[s].push_back(sub[i]);
            else
                exact = false;
        }
    }
    if (!exact && partial)
    {
        // A bad index in the tail: send the whole mesh, cleaned.
        partial = false;
        exact = true;
        for (size_t s = 0; s < subCount; ++s)
        {
            cleaned[s].clear();
            firstIndex[s] = 0;
            for (uint32_t index : mesh.subMeshes[s])
                if (index < n)
                    cleaned[s].push_back(index);
                else
                    exact = false;
        }
    }

    if (!fits)
    {
        if (gl.vao == 0)
        {
            glGenVertexArrays(1, &gl.vao);
            glGenBuffers(1, &gl.vbo);
            glGenBuffers(1, &gl.ibo);
        }
        // The first upload allocates exactly and hints static. A mesh that outgrows its buffers
        // later gets spare room, so small growth after that is written in place.
        e.vertexCapacity = changing ? WithRoom(n) : n;
        e.indexCapacity.assign(subCount, 0);
        size_t indexTotal = 0;
        for (size_t s = 0; s < subCount; ++s)
        {
            const size_t size = mesh.subMeshes[s].size();
            e.indexCapacity[s] = changing ? WithRoom(size) : size;
            indexTotal += e.indexCapacity[s];
        }
        // The vertex array records the index buffer binding and, through glVertexAttribPointer,
        // the vertex buffer, so it must be bound before both.
        glBindVertexArray(gl.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(e.vertexCapacity * stride * sizeof(float)),
                     nullptr, changing ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexTotal * sizeof(uint32_t)), nullptr,
                     changing ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        const auto s = static_cast<GLsizei>(stride * sizeof(float));
        const GLint sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a)
        {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offset));
            offset += static_cast<size_t>(sizes[a]) * sizeof(float);
        }
        ++stats.allocations;
    }
    else
    {
        // Binding the vertex array brings the index buffer back with it, but GL_ARRAY_BUFFER is
        // not part of that state and is bound separately.
        glBindVertexArray(gl.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    }

    const size_t firstVertex = partial ? std::min<size_t>(tail.firstVertex, n) : 0;
    if (partial)
    {
        gl.low = mesh.bounds.Min();
        gl.high = mesh.bounds.Max();
    }
    else
    {
        gl.low = gl.high = mesh.vertices[0];
        for (const glm::vec3& v : mesh.vertices)
        {
            gl.low = glm::min(gl.low, v);
            gl.high = glm::max(gl.high, v);
        }
    }
    // Nothing is sent when only indices changed or the mesh merely lost vertices at its end.
    if (firstVertex < n)
    {
        std::vector<float> data;
        Interleave(mesh, firstVertex, data);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstVertex * stride * sizeof(float)),
                        static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data());
        stats.bytesSent += data.size() * sizeof(float);
    }
    gl.subMeshes.resize(subCount);
    // Regions are laid out by capacity, not by current count: with capacities 214 and 64 the
    // second starts at index 214, byte 856.
    size_t region = 0;
    for (size_t s = 0; s < subCount; ++s)
    {
        GlMesh::Range& r = gl.subMeshes[s];
        r.offset = region * sizeof(uint32_t);
        if (!cleaned[s].empty())
        {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER,
                            static_cast<GLintptr>((region + firstIndex[s]) * sizeof(uint32_t)),
                            static_cast<GLsizeiptr>(cleaned[s].size() * sizeof(uint32_t)), cleaned[s].data());
            stats.bytesSent += cleaned[s].size() * sizeof(uint32_t);
        }
        // Indices already in the buffer count along with those just sent. The total is cut to
        // whole triangles: 90 kept plus 32 sent is 122, drawn as 120.
        const size_t count = firstIndex[s] + cleaned[s].size();
        r.count = static_cast<GLsizei>(count - count % 3);
        region += e.indexCapacity[s];
    }
    glBindVertexArray(0);
    e.indicesExact = exact;
    ++e.uploads;
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh || mesh->vertices.empty() || mesh->subMeshes.empty())
        return nullptr;
    Entry& e = meshes[mesh.get()];
    if (e.source.expired() || e.source.lock() != mesh)
    {
        // A new mesh at the address of a gone one: its buffers are reused, not its contents.
        e.source = mesh;
        // With zero capacities Upload finds that nothing fits and respecifies the storage, while
        // the GL names in e.gl are kept.
        e.version = 0;
        e.uploads = 0;
        e.indicesExact = false;
        e.vertexCapacity = 0;
        e.indexCapacity.clear();
    }
    if (e.version != mesh->version)
    {
        Upload(*mesh, e);
        // Recorded after Upload, which still needs the old version to ask the mesh what changed
        // since.
        e.version = mesh->version;
    }
    // Map entries do not move, so the pointer holds until Collect erases the entry or Abandon
    // clears the map.
    return &e.gl;
}

void GlMeshCache::Collect()
{
    for (auto it = meshes.begin(); it != meshes.end();)
    {
        if (it->second.source.expired())
        {
            // GlMesh has no destructor that frees its names, so they are deleted before the entry
            // goes.
            Release(it->second.gl);
            it = meshes.erase(it);
        }
        else
            ++it;
    }
}

} // namespace engine
