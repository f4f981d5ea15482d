#pragma once

// Physics-internal: Bullet shapes from collider descriptions.

#include <memory>

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"

namespace engine {

/// Makes the Bullet shape of a collider, with its object's scale baked in (Bullet scales poorly at run
/// time, and a rebuild on a scale change is cheap for the few shapes a scene has).
class ShapeBuilder
{
public:
    ShapeBuilder() = delete;

    /// nullptr when the description makes no usable shape (no triangles, a radius of 0). A triangle mesh
    /// keeps its triangles in `triangles`, which must outlive the shape; pass nullptr where only convex
    /// shapes may go (a body's compound): a triangle mesh then yields nullptr.
    static std::unique_ptr<btCollisionShape> Build(const ColliderShape& shape, const glm::vec3& scale,
                                                   std::unique_ptr<btTriangleMesh>* triangles);

    /// Bullet's margin outside hulls and triangle meshes: small, because the game's objects are small.
    static constexpr float hullMargin = 0.005f;
};

} // namespace engine
