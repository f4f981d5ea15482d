#pragma once

// Physics-internal: the Bullet side of one RigidBody.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class RigidBody;
struct ColliderProxy;

/// One Bullet rigid body whose shape is a compound of the body's solid convex colliders (children in
/// collider order). Triggers and triangle meshes of the body are separate objects that follow it.
struct BodyProxy
{
    RigidBody* component = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound; // null while the body has no solid collider
    std::unique_ptr<btEmptyShape> empty;       // its shape then
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<ColliderProxy*> children; // compound child index -> collider; null when gone
    std::vector<btTransform> childPoses;  // as last given to the compound, body space
    bool inWorld = false;
    bool dirty = true; // compound to be rebuilt before the next step

    // As last applied to Bullet: a change re-adds the body.
    bool kinematic = false;
    float mass = 0.0f;
    bool useGravity = true;
    bool freezeRotation = false;
    float drag = -1.0f;
    float angularDrag = -1.0f;

    // The transform pose last read or written, so a pose moved by code is told from one left alone.
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 contactVelocity{0.0f}; // m/s at contact: before the step (dynamic)

    // Fast motion: where the body stood at the start of this step's motion, to sweep it from there.
    btTransform stepStart = btTransform::getIdentity();
    bool placing = false; // turned kinematic since the last step: its next pose is a placement, not a move
};

} // namespace engine
