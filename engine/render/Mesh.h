#pragma once

#include <array>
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
    uint64_t version = 1;                         ///< bumped by MarkChanged() and MarkChangedFrom()
    /// When above 0, v as drawn is fract(uv.y * vRepeat): every 1 / vRepeat of uv.y shows the texture's
    /// height once. A growing road keeps its vertices (v in world units along it) while its repetitions
    /// spread over the new length.
    float vRepeat = 0.0f;

    /// Where the arrays changed in one step: everything from these positions on; all before stayed.
    struct TailChange
    {
        static constexpr size_t maxSubMeshes = 4;
        uint64_t version = 0; ///< the version the step made
        uint32_t firstVertex = 0;
        std::array<uint32_t, maxSubMeshes> firstIndex{}; ///< per sub-mesh
    };

    /// Smooth normals: each vertex gets the faces that use it, weighted by their angle at the vertex.
    /// Vertices that are not shared (hard edges) keep their faces apart. Unused vertices get (0, 1, 0).
    void RecalculateNormals();
    void RecalculateBounds();
    /// Everything may have changed.
    void MarkChanged() { ++version; }
    /// Only the tail changed: vertices from `firstVertex` on and the indices of sub-mesh i from
    /// `firstIndex[i]` on (arrays may also have grown or shrunk there). An uploader that saw the mesh
    /// a few versions ago then sends only the tails. More sub-meshes than TailChange holds count as
    /// MarkChanged().
    void MarkChangedFrom(uint32_t firstVertex, const std::vector<uint32_t>& firstIndex);
    /// The union of the tail changes since `since`: false when some step since then changed
    /// everything or is too old to be remembered.
    bool ChangedSince(uint64_t since, TailChange& out) const;
    void Clear();
    /// Appends a sub-mesh; asserts on an index count that is not a multiple of 3 or a bad index.
    void AddSubMesh(std::vector<uint32_t> triangles);
    size_t TriangleCount() const;

private:
    static constexpr size_t rememberedChanges = 8;
    std::array<TailChange, rememberedChanges> tailChanges{}; // by version % rememberedChanges
};

} // namespace engine
