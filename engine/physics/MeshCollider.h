#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// Everything needed to add a mesh collider: triangles in the object's local space.
struct MeshColliderDef
{
    std::vector<glm::vec3> vertices; ///< object's local units
    std::vector<uint32_t> indices;   ///< three per triangle
    bool convex = false;             ///< collide as the convex hull of the vertices
    bool isTrigger = false;
};

/// A triangle mesh, or its convex hull. The triangle mesh suits static ground and kinematic bodies;
/// a dynamic body needs `convex` (a triangle mesh on a dynamic body follows it but never pushes it).
/// The arrays are copied: change the shape with SetMesh.
class MeshCollider : public Collider
{
public:
    explicit MeshCollider(MeshColliderDef def = {});

    bool convex = false; ///< read at every step

    /// Replaces the triangles; asserts on an index count that is not a multiple of 3 or a bad index.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }

    ColliderShape Shape() const override;

private:
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    uint64_t version = 1; // bumped by SetMesh, so physics rebuilds the shape
};

} // namespace engine
