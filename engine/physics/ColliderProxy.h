#pragma once

// Physics-internal: the Bullet side of one Collider.

#include <memory>

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider;
struct BodyProxy;

/// How a collider is in Bullet: as a child of its body's compound, or as an object of its own (static
/// colliders, triggers, triangle meshes), which then follows its transform every step.
enum class ColliderMode
{
    None, // not in Bullet (not built yet, or no usable shape)
    Child,
    Standalone,
};

struct ColliderProxy
{
    Collider* component = nullptr;
    BodyProxy* owner = nullptr; // the body it belongs to, as of the last step
    ColliderMode mode = ColliderMode::None;
    bool stale = true;       // rebuild at the next step whatever the comparison says
    bool warnedMesh = false; // the triangle-mesh-on-a-dynamic-body warning was given

    // As built, to notice changes.
    ColliderShape shape;
    glm::vec3 scale{1.0f};
    glm::vec3 center{0.0f};
    bool trigger = false;

    // Standalone only.
    std::unique_ptr<btTriangleMesh> triangles; // storage of a triangle-mesh shape
    std::unique_ptr<btCollisionShape> ownShape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
};

} // namespace engine
