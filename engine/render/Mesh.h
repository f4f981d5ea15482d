#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Bounds.h"

namespace engine {

/// Triangles on shared vertices, in the mesh's local space. A triangle (a, b, c) faces the side its
/// normal cross(b - a, c - a) points to: seen from the front the corners run clockwise (left-handed
/// world, like the rest of the engine). Each sub-mesh is drawn with the renderer's material of the same
/// index. Whoever edits the arrays calls MarkChanged() so the renderer uploads again.
class Mesh
{
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;               ///< empty or one per vertex
    std::vector<glm::vec2> uv;                    ///< empty or one per vertex
    std::vector<Color> colors;                    ///< empty or one per vertex
    std::vector<std::vector<uint32_t>> subMeshes; ///< triangle indices, three per triangle
    Bounds bounds;                                ///< set by RecalculateBounds()
    uint64_t version = 1;                         ///< bumped by MarkChanged()

    /// Smooth normals: each vertex gets the faces that use it, weighted by their angle at the vertex.
    /// Vertices that are not shared (hard edges) keep their faces apart. Unused vertices get (0, 1, 0).
    void RecalculateNormals();
    void RecalculateBounds();
    void MarkChanged() { ++version; }
    void Clear();
    /// Appends a sub-mesh; asserts on an index count that is not a multiple of 3 or a bad index.
    void AddSubMesh(std::vector<uint32_t> triangles);
    size_t TriangleCount() const;
};

} // namespace engine
