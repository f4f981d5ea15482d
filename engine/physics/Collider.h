#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

/// Base of the colliders (box, sphere, capsule, mesh). A collider takes part in physics while it is
/// active and enabled; disabling or destroying it reports a trigger exit to whatever it was inside.
///
/// It belongs to the rigid body on its own object or, failing that, on the nearest ancestor (Unity's
/// rule): it moves with that body, and two colliders of one body never meet. A collider without a body
/// is static: it can be moved by code, but meets only colliders that have a body (dynamic or kinematic).
/// Contacts are reported to the components of the collider's object and, when the body sits on an
/// ancestor, to those of the body's object too.
class Collider : public Component
{
public:
    ~Collider() override;

    bool isTrigger = false; ///< reports enter/exit, pushes nothing; read at every step
    glm::vec3 center{0.0f}; ///< offset of the shape in the object's local space

    /// The shape before the object's scale; read at every step.
    virtual ColliderShape Shape() const = 0;
    /// The body this collider moves with (see above), or nullptr for a static collider.
    RigidBody* AttachedRigidBody() const;

protected:
    Collider(bool trigger, glm::vec3 centre) : isTrigger(trigger), center(centre) {}
    void OnEnable() override;  // joins the physics world; an override must call it
    void OnDisable() override; // leaves it, reporting exits; an override must call it

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr; // set while registered
    uint64_t serial = 0;           // the world's number for it: fixed order among equals
};

} // namespace engine
