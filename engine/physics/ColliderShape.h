#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

enum class ShapeKind
{
    Box,
    Sphere,
    Capsule,
    Mesh,
};

/// A collider's shape in its object's local units, before the object's scale. Physics compares it at
/// every step and rebuilds the shape when it changed.
struct ColliderShape
{
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 size{1.0f};                             ///< box: full edge lengths
    float radius = 0.5f;                              ///< sphere, capsule
    float height = 2.0f;                              ///< capsule: end to end, caps included
    int direction = 1;                                ///< capsule axis: 0 x, 1 y, 2 z
    const std::vector<glm::vec3>* vertices = nullptr; ///< mesh
    const std::vector<uint32_t>* indices = nullptr;   ///< mesh: three per triangle
    uint64_t meshVersion = 0;                         ///< mesh: bumped when the arrays change
    bool convex = false;                              ///< mesh: use the convex hull of the vertices

    bool operator==(const ColliderShape&) const = default;
};

} // namespace engine
