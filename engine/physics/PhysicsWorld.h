#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/System.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class RigidBody;
struct BodyProxy;
struct ColliderProxy;

/// The physics of the running game, on Bullet. Reach it with Engine::Current().GetSystem<PhysicsWorld>().
///
/// Each fixed step (frame phase 3, after the fixed-update hooks):
///  1. FixedStep: structural changes are applied (colliders and bodies added, enabled, resized, turned
///     kinematic or dynamic, moved under another body); kinematic bodies and static colliders take
///     their poses from the transforms, so whatever moved them (code, animation, a spline follower) is
///     seen; Bullet steps once by the fixed step; dynamic bodies write their poses to the transforms.
///  2. AfterFixedStep: the contacts found in the step become events, delivered to the components of
///     both objects through the scene: first trigger exits, then trigger enters, then collision enters,
///     each group ordered by the objects' Id() (then by collider), never by address.
///
/// Which pairs meet: two colliders of different bodies (or one with a body and one static), whose
/// layers meet in `layers`. Unlike Bullet's default, kinematic-static and kinematic-kinematic pairs are
/// tested too, so moved objects raise trigger and collision events. A pair touching in a step reports
/// once: a trigger enter when either collider is a trigger, else a collision; a trigger pair that stops
/// touching reports an exit, as does one whose collider is disabled or destroyed (at that moment, to the
/// other side, and to its own side when that is still active).
class PhysicsWorld : public System
{
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Colliders closer than this count as touching (m).
    static constexpr float touchDistance = 0.001f;

    PhysicsLayers layers;                  ///< which layers meet; read at every step
    glm::vec3 gravity{0.0f, -9.81f, 0.0f}; ///< m/s²; read at every step

    int Order() const override { return -100; } // before other fixed-step systems
    void FixedStep(float seconds) override;
    void AfterFixedStep() override;
    /// The scene is about to be replaced: its colliders go without exit events (nobody is left to hear
    /// them consistently); events resume at the next step.
    void BeforeSceneChange() override { sceneChanging = true; }
    void HashState(StateHasher& hash) const override;

    /// The colliders touching `collider` (or inside it) as of the last step, ordered like the events.
    std::vector<Collider*> TouchingColliders(const Collider& collider) const;

private:
    friend class Collider;
    friend class RigidBody;
    struct Bullet;                                 // the Bullet world, kept out of this header
    using PairKey = std::pair<uint64_t, uint64_t>; // collider serials, lower first

    struct PairState // a pair that touched in the last step
    {
        Ref<Collider> a; // lower serial
        Ref<Collider> b;
        uint64_t objectA = 0; // their objects' ids, for the hash
        uint64_t objectB = 0;
        bool trigger = false; // either was a trigger
    };

    enum class EventKind
    {
        TriggerExit,
        TriggerEnter,
        Collision,
    };

    struct Event // side a: the lower (object id, serial)
    {
        EventKind kind = EventKind::TriggerEnter;
        Ref<Collider> a;
        Ref<Collider> b;
        Ref<RigidBody> bodyA; // the bodies they belonged to in the step
        Ref<RigidBody> bodyB;
        uint64_t objectA = 0, serialA = 0, objectB = 0, serialB = 0;
        std::vector<ContactPoint> contacts; // normals from b towards a
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);

    void Reconcile();                   // components -> Bullet objects and shapes
    void SyncBeforeStep(float seconds); // transforms and pending pushes -> Bullet
    void SyncAfterStep();               // Bullet -> dynamic transforms, velocities
    /// Fast bodies: sweeps each collider that moved more than half its depth along the motion, from the
    /// body's pose at the start of its motion to where it is now, recording what it passed. Kinematic
    /// bodies (`kinematic`, before the step) go where code put them; dynamic ones (after the step) are
    /// also held in front of the first solid thing they would have gone through.
    void SweepFastBodies(bool kinematic);
    /// Sides ordered by (object id, serial); `towardsX` holds contact normals pointing towards x.
    Event MakeEvent(EventKind kind, Collider& x, Collider& y, const BodyProxy* ownerX,
                    const BodyProxy* ownerY, std::vector<ContactPoint> towardsX);
    void Enqueue(std::vector<Event> events); // sorted, behind what is queued
    void Send(const Event& event);           // to the objects of both sides
    void Deliver();                          // runs the queue; re-entrant calls only append
    BodyProxy* FindOwner(const Collider& collider) const;

    std::unique_ptr<Bullet> bullet;
    std::map<uint64_t, std::unique_ptr<BodyProxy>> bodies;        // by serial: registration order
    std::map<uint64_t, std::unique_ptr<ColliderProxy>> colliders; // by serial
    std::map<PairKey, PairState> pairs;                           // pairs touching after the last step
    std::deque<Event> queue;                                      // events waiting for delivery
    bool delivering = false;
    bool sceneChanging = false; // from BeforeSceneChange to the next step
    uint64_t nextSerial = 1;
};

} // namespace engine
