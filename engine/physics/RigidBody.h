#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

enum class BodyType
{
    Dynamic,   ///< moved by the simulation: gravity, forces, contacts
    Kinematic, ///< moved by code or animation; pushes dynamic bodies, raises events
};

/// How AddForce and AddTorque read their value (Unity's four modes).
enum class ForceMode
{
    Force,          ///< N (N m), spread over the next step, divided by mass (inertia)
    Acceleration,   ///< m/s² (rad/s²) over the next step, mass ignored
    Impulse,        ///< N s (N m s) at once, divided by mass (inertia)
    VelocityChange, ///< m/s (rad/s) at once, mass ignored
};

/// Everything needed to add a rigid body. The defaults make a 1 kg dynamic body.
struct RigidBodyDef
{
    BodyType type = BodyType::Dynamic; ///< Kinematic: moved by code, still raises trigger events
    float mass = 1.0f;                 ///< kg; read only for Dynamic bodies
    glm::vec3 velocity{0.0f};          ///< m/s, world space
    glm::vec3 angularVelocity{0.0f};   ///< rad/s, world space
    bool useGravity = true;
    float drag = 0.0f;           ///< 1/s: linear velocity falls by e^(-drag t)
    float angularDrag = 0.05f;   ///< 1/s, likewise for spin
    bool freezeRotation = false; ///< contacts and torques never turn it
};

/// Puts its object (and the colliders on it and below it, see Collider) under physics. A dynamic body
/// is moved by the simulation: after each step its pose is written to the transform. A kinematic body
/// follows its transform, however code or animation moves it, and still meets static colliders,
/// triggers and other kinematic bodies. Setters take effect at the next physics step; the body's origin
/// is its centre of mass.
class RigidBody : public Component
{
public:
    explicit RigidBody(RigidBodyDef def = {});
    ~RigidBody() override;

    bool IsKinematic() const { return kinematic; }
    /// Switches between kinematic and dynamic at run time. Becoming dynamic starts from rest unless a
    /// velocity is set; becoming kinematic stops the body where it is.
    void SetKinematic(bool on);
    float Mass() const { return mass; }
    void SetMass(float kg); ///< asserts on a mass that is not above 0
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool on) { useGravity = on; }
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool on) { freezeRotation = on; }
    float Drag() const { return drag; }
    void SetDrag(float perSecond) { drag = perSecond; }
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float perSecond) { angularDrag = perSecond; }

    /// m/s, world. A dynamic body's as of the last step (or as set); a kinematic body's from its motion
    /// in the last step.
    glm::vec3 Velocity() const { return velocity; }
    /// Sets a dynamic body's velocity at the next step. On a kinematic body it counts only if the body
    /// turns dynamic before that step (SetKinematic(false) and SetVelocity in either order).
    void SetVelocity(const glm::vec3& metresPerSecond);
    glm::vec3 AngularVelocity() const { return angularVelocity; } ///< rad/s, world
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);
    /// Pushes a dynamic body through its centre of mass at the next step; kinematic bodies ignore it.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Turns a dynamic body at the next step (world axes); kinematic bodies ignore it.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    /// Moves the body to `position` (world) at the next step; a kinematic body's velocity follows.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation); ///< world; likewise

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    struct Push // pending forces of one step, by mode
    {
        glm::vec3 force{0.0f};
        glm::vec3 acceleration{0.0f};
        glm::vec3 impulse{0.0f};
        glm::vec3 velocityChange{0.0f};
        bool Any() const;
    };

    PhysicsWorld* world = nullptr; // set while registered
    uint64_t serial = 0;           // the world's number for it
    bool kinematic;
    float mass;
    bool useGravity;
    float drag;
    float angularDrag;
    bool freezeRotation;
    glm::vec3 velocity;
    glm::vec3 angularVelocity;
    bool velocitySet = true; // applied at the next step; the def's velocity counts as set
    bool angularVelocitySet = true;
    Push linearPush;
    Push angularPush;
    bool movePositionSet = false;
    bool moveRotationSet = false;
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace engine
