/*
 * Keeps a body's settings and collects the changes asked for between physics steps; nothing here
 * calls Bullet. Velocities and moves are stored with a flag that marks them as pending, while
 * pushes pile up in sums, all held for PhysicsWorld, which is a friend. Enabling registers the
 * body with PhysicsWorld and DrawnPoses, and disabling takes it out of both.
 */
#include "engine/physics/RigidBody.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/scene/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/DrawnPoses.h"

namespace engine {

bool RigidBody::Push::Any() const
{
    // Compares the sums exactly, so pushes of +5 and -5 in the same mode count as none.
    const glm::vec3 zero(0.0f);
    return force != zero || acceleration != zero || impulse != zero || velocityChange != zero;
}

RigidBody::RigidBody(RigidBodyDef def)
    : kinematic(def.type == BodyType::Kinematic), mass(def.mass), useGravity(def.useGravity), drag(def.drag),
      angularDrag(def.angularDrag), freezeRotation(def.freezeRotation), velocity(def.velocity),
      angularVelocity(def.angularVelocity)
{
    ENGINE_ASSERT(def.mass > 0.0f, "RigidBodyDef: mass must be above 0 kg, got " + std::to_string(def.mass));
}

RigidBody::~RigidBody()
{
    if (world)
        world->Remove(*this);
}

void RigidBody::SetKinematic(bool on)
{
    if (kinematic == on)
        return;
    kinematic = on;
    if (on)
    {
        // Drops velocities still waiting for a step, so a later return to dynamic does not revive
        // them. The branch below relies on the cleared flag to tell a fresh SetVelocity from an
        // old one.
        velocitySet = angularVelocitySet = false;
    }
    else if (!velocitySet)
    {
        // From rest, unless the caller sets a velocity before the step.
        velocity = angularVelocity = glm::vec3(0.0f);
    }
}

void RigidBody::SetMass(float kg)
{
    ENGINE_ASSERT(kg > 0.0f, "RigidBody::SetMass: mass must be above 0 kg, got " + std::to_string(kg));
    mass = kg;
}

void RigidBody::SetVelocity(const glm::vec3& metresPerSecond)
{
    velocity = metresPerSecond;
    velocitySet = true;
}

void RigidBody::SetAngularVelocity(const glm::vec3& radiansPerSecond)
{
    angularVelocity = radiansPerSecond;
    angularVelocitySet = true;
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode)
{
    // Each mode keeps its own sum because mass and step length enter each differently. Repeated
    // calls add up: 3 N and then 4 N along one axis leave 7 in force.
    switch (mode)
    {
    case ForceMode::Force:
        linearPush.force += force;
        break;
    case ForceMode::Acceleration:
        linearPush.acceleration += force;
        break;
    case ForceMode::Impulse:
        linearPush.impulse += force;
        break;
    case ForceMode::VelocityChange:
        linearPush.velocityChange += force;
        break;
    }
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode)
{
    switch (mode)
    {
    case ForceMode::Force:
        angularPush.force += torque;
        break;
    case ForceMode::Acceleration:
        angularPush.acceleration += torque;
        break;
    case ForceMode::Impulse:
        angularPush.impulse += torque;
        break;
    case ForceMode::VelocityChange:
        angularPush.velocityChange += torque;
        break;
    }
}

void RigidBody::MovePosition(const glm::vec3& position)
{
    // Overwrites any earlier target, so the last call before a step wins, unlike pushes.
    movePosition = position;
    movePositionSet = true;
}

void RigidBody::MoveRotation(const glm::quat& rotation)
{
    moveRotation = rotation;
    moveRotationSet = true;
}

void RigidBody::OnEnable()
{
    GetEngine().GetSystem<PhysicsWorld>().Add(*this);
    // A dynamic body moves in the steps only: drawn between them, it moves in every frame.
    GetEngine().GetSystem<DrawnPoses>().Track(GetTransform());
}

void RigidBody::OnDisable()
{
    if (world)
        world->Remove(*this);
    // Looked up as a pointer and tested, so disabling also works when there is no DrawnPoses.
    if (DrawnPoses* drawn = GetEngine().FindSystem<DrawnPoses>())
        drawn->Untrack(GetTransform());
}

} // namespace engine
