#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

/// What OnCollision receives: the first step in which two solid colliders touch. Everything named here
/// is alive for the length of the call; keep a Ref<> to hold on to it longer.
struct Collision
{
    Collider* collider = nullptr; ///< the other collider; never null during OnCollision
    /// The other object: the object of the other collider's rigid body when it has one (so a body built
    /// from child colliders reads as one object), else the other collider's own object.
    SceneObject* object = nullptr;
    std::string tag;                    ///< `object`'s tag
    RigidBody* rigidBody = nullptr;     ///< the other collider's rigid body, or nullptr for a static one
    glm::vec3 relativeVelocity{0.0f};   ///< m/s: the other object's velocity minus this one's, at contact
    std::vector<ContactPoint> contacts; ///< deepest first, never empty; duplicates merged

    /// The deepest contact point (where the hit happened). Asserts when there is none.
    const ContactPoint& FirstContact() const;
    const ContactPoint& GetContact(size_t index) const; ///< asserts on a bad index
    size_t ContactCount() const { return contacts.size(); }
    bool CompareTag(std::string_view t) const { return tag == t; }
};

} // namespace engine
