/*
 * Holds a collider's triangle mesh and describes it to physics. SetMesh checks the arrays, stores
 * them and bumps a version. Shape() then passes pointers to them along with that version, so no
 * mesh data is copied per step.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/core/Assert.h"

namespace engine {

MeshCollider::MeshCollider(MeshColliderDef def) : Collider(def.isTrigger, glm::vec3(0.0f)), convex(def.convex)
{
    SetMesh(std::move(def.vertices), std::move(def.indices));
}

void MeshCollider::SetMesh(std::vector<glm::vec3> newVertices, std::vector<uint32_t> newIndices)
{
    ENGINE_ASSERT(newIndices.size() % 3 == 0, "MeshCollider::SetMesh: " + std::to_string(newIndices.size()) +
                                                  " indices is not a whole number of triangles");
    // With 4 vertices, indices 0 to 3 pass.
    for (uint32_t i : newIndices)
        ENGINE_ASSERT(i < newVertices.size(), "MeshCollider::SetMesh: index " + std::to_string(i) +
                                                  " with only " + std::to_string(newVertices.size()) +
                                                  " vertices");
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // The member vectors keep their addresses when refilled, so comparing pointers alone would
    // miss the new mesh.
    ++version;
}

ColliderShape MeshCollider::Shape() const
{
    ColliderShape s;
    s.kind = ShapeKind::Mesh;
    // Points into this collider, so the shape must not be read after it is gone.
    s.vertices = &vertices;
    s.indices = &indices;
    s.meshVersion = version;
    s.convex = convex;
    return s;
}

} // namespace engine
