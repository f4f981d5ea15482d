#include "engine/gl/GlMeshCache.h"

namespace engine {

GlMeshCache::~GlMeshCache()
{
    for (auto& [key, e] : meshes)
        Release(e.gl);
}

void GlMeshCache::Release(GlMesh& gl)
{
    if (gl.vao != 0)
    {
        glDeleteVertexArrays(1, &gl.vao);
        glDeleteBuffers(1, &gl.vbo);
        glDeleteBuffers(1, &gl.ibo);
    }
    gl = GlMesh{};
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gl)
{
    if (gl.vao == 0)
    {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vbo);
        glGenBuffers(1, &gl.ibo);
    }
    const size_t n = mesh.vertices.size();
    constexpr size_t stride = 12; // floats: position 3, normal 3, uv 2, colour 4
    std::vector<float> data(n * stride);
    for (size_t i = 0; i < n; ++i)
    {
        float* v = &data[i * stride];
        const glm::vec3& p = mesh.vertices[i];
        const glm::vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
        v[6] = uv.x, v[7] = uv.y;
        v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
    std::vector<uint32_t> indices;
    gl.subMeshes.clear();
    for (const auto& sub : mesh.subMeshes)
    {
        GlMesh::Range r;
        r.offset = indices.size() * sizeof(uint32_t);
        for (uint32_t index : sub)
            if (index < n) // a bad index would read outside the buffer
                indices.push_back(index);
        r.count = static_cast<GLsizei>(indices.size() - r.offset / sizeof(uint32_t));
        r.count -= r.count % 3;
        gl.subMeshes.push_back(r);
    }
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto s = static_cast<GLsizei>(stride * sizeof(float));
    const GLint sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a)
    {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
}

const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh || mesh->vertices.empty() || mesh->subMeshes.empty())
        return nullptr;
    Entry& e = meshes[mesh.get()];
    if (e.source.expired() || e.source.lock() != mesh)
    {
        e.source = mesh;
        e.version = 0;
    }
    if (e.version != mesh->version)
    {
        Upload(*mesh, e.gl);
        e.version = mesh->version;
    }
    return &e.gl;
}

void GlMeshCache::Collect()
{
    for (auto it = meshes.begin(); it != meshes.end();)
    {
        if (it->second.source.expired())
        {
            Release(it->second.gl);
            it = meshes.erase(it);
        }
        else
            ++it;
    }
}

} // namespace engine
