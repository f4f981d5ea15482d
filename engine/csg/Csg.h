#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

/// One operand of a boolean operation: a closed mesh placed in the world, with the materials of its
/// sub-meshes.
struct CsgModel
{
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 localToWorld{1.0f};
    std::vector<std::shared_ptr<Material>> materials; ///< per sub-mesh; the last serves the rest

    /// The renderer's mesh where its object stands, with its materials.
    static CsgModel Of(const MeshRenderer& renderer);
};

/// The outcome: a closed mesh in world space and the materials its sub-meshes are drawn with.
struct CsgResult
{
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials; ///< sub-mesh i is drawn with materials[i]
};

/// Boolean operations on solids bounded by closed meshes, with BSP trees of their polygons. The result
/// keeps the inputs' normals, UVs and colours (blended where a cut crosses a triangle) and their
/// materials: its first sub-meshes are a's, one per sub-mesh of a, then one per sub-mesh of b. It is
/// closed again: every edge is shared by exactly two of its triangles.
class Csg
{
public:
    Csg() = delete;

    /// What of `a` lies outside `b`: a's surface outside b, and b's surface inside a turned inside out.
    static CsgResult Subtract(const CsgModel& a, const CsgModel& b);
};

} // namespace engine
