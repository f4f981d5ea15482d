/*
 * Mirrors scene colliders and rigid bodies into a Bullet world, steps it, and turns the contacts
 * it finds into enter, exit and collision hooks. FixedStep brings the proxies in line with the
 * components, pushes poses and velocities in, sweeps kinematic movers, runs one Bullet step,
 * sweeps dynamic movers and copies the results back. The dispatcher and the sweeps append to one
 * contact list, which AfterFixedStep must read before the next FixedStep clears it. AfterFixedStep
 * compares those contacts with the pairs of the previous step, then queues and delivers the
 * differences. Proxies sit in maps keyed by serial, which fixes the order of work.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

constexpr int bodyKind = 1;        // btCollisionObject user index: the user pointer is a BodyProxy
constexpr int colliderKind = 2;    // ... a standalone ColliderProxy
// By default Bullet multiplies the values of the two objects, so a contact between two of ours
// works with 0.6 * 0.6 = 0.36.
constexpr float friction = 0.6f;   // Unity's default material
constexpr float samePoint = 1e-4f; // m: contact points closer than this are one

// A contact found inside the step, before it is sorted into pairs.
struct RawContact
{
    // The two stand in whatever order Bullet or a sweep gave them. AfterFixedStep puts the lower
    // serial first and flips the normal when it swaps them.
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normalOnB{0.0f}; // Bullet's: on b, pointing towards a
    float distance = 0.0f;
};

// Whether two colliders may touch: different bodies (or one body and a static collider), layers that meet.
bool Meet(const PhysicsLayers& layers, const ColliderProxy& a, const ColliderProxy& b)
{
    // Reconcile gives a collider the mode Child or Standalone, so None marks one that has no place
    // in the Bullet world yet.
    if (&a == &b || a.mode == ColliderMode::None || b.mode == ColliderMode::None)
        return false;
    // A trigger riding on a body has that body as its owner, so this also keeps it from reporting
    // the body's own children.
    if (a.owner == b.owner) // the same body, or two static colliders
        return false;
    return layers.Collide(a.component->Object().Layer(), b.component->Object().Layer());
}

// Calls f for each collider behind a Bullet object: the children of a body, or the one standalone
// collider. A child slot is null between the removal of its collider and the next rebuild. An
// object with any other user index yields nothing.
template <class F> void ForEachCollider(const btCollisionObject& o, F&& f)
{
    if (o.getUserIndex() == bodyKind)
    {
        for (ColliderProxy* c : static_cast<const BodyProxy*>(o.getUserPointer())->children)
            if (c)
                f(*c);
    }
    else if (o.getUserIndex() == colliderKind)
    {
        f(*static_cast<ColliderProxy*>(o.getUserPointer()));
    }
}

// Finds the collider behind a contact. For a body, childIndex is the child's place in the
// compound, which equals its place in children because RebuildCompound fills both in step. A
// standalone collider ignores the index, so -1 is fine there, while a body answers null to an
// index out of range.
ColliderProxy* ColliderAt(const btCollisionObject& o, int childIndex)
{
    if (o.getUserIndex() == colliderKind)
        return static_cast<ColliderProxy*>(o.getUserPointer());
    if (o.getUserIndex() != bodyKind)
        return nullptr;
    const auto* body = static_cast<const BodyProxy*>(o.getUserPointer());
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size()))
        return nullptr;
    return body->children[childIndex];
}

// Empties the contact points but keeps the manifolds and the algorithm, so the next narrow phase
// can fill them again.
void ClearManifolds(btCollisionAlgorithm& algorithm)
{
    btManifoldArray manifolds;
    algorithm.getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        manifolds[i]->clearManifold();
}

// Bullet skips pairs of two static or kinematic objects; this dispatcher tests every pair of colliders
// that may meet, and records what it finds, so moved objects raise events against anything.
class ContactDispatcher final : public btCollisionDispatcher
{
public:
    // Both references are kept, so the layers and the list must outlive the dispatcher.
    ContactDispatcher(btCollisionConfiguration* config, const PhysicsLayers& layers,
                      std::vector<RawContact>& found)
        : btCollisionDispatcher(config), layers(layers), found(found)
    {
        setNearCallback(&NearCallback);
    }

    // True as soon as one collider of a may meet one of b. ForEachCollider cannot be left early,
    // so `any` turns the remaining calls into cheap skips. The answer is for the whole objects:
    // two bodies may pass because of a single pair of children, and the other pairs are filtered
    // later by ChildShapesMeet and Collect.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        bool any = false;
        ForEachCollider(*a, [&](const ColliderProxy& ca) {
            if (!any)
                ForEachCollider(*b, [&](const ColliderProxy& cb) { any = any || Meet(layers, ca, cb); });
        });
        return any;
    }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base,
                             const btDispatcherInfo& info)
    {
        // Bullet passes the dispatcher that runs the callback, and only this class installs this
        // function, so the downcast holds.
        auto& self = static_cast<ContactDispatcher&>(base);
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!self.needsCollision(a, b))
        {
            // A pair that stopped meeting (a layer change): its old points must not push any more.
            if (pair.m_algorithm)
                ClearManifolds(*pair.m_algorithm);
            return;
        }
        // Bullet keeps a pair's contact points from step to step for its solver. A pair the solver never
        // sees (a trigger, or two bodies that are not dynamic) starts afresh each step: an old point of a
        // trigger crossed right through would otherwise linger and delay the exit.
        if (pair.m_algorithm && !self.needsResponse(a, b))
            ClearManifolds(*pair.m_algorithm);
        // The default callback runs the narrow phase and creates m_algorithm when the pair has
        // none yet. That is why the pointer is tested again before Collect, and why Collect has to
        // come after it.
        defaultNearCallback(pair, base, info);
        if (pair.m_algorithm)
            self.Collect(*pair.m_algorithm);
    }

    // Appends the touching points of one pair of Bullet objects to the shared list. It runs during
    // collision detection, before the solver, so the points it clears push nothing in this step.
    void Collect(btCollisionAlgorithm& algorithm)
    {
        btManifoldArray manifolds;
        algorithm.getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m)
        {
            btPersistentManifold& manifold = *manifolds[m];
            for (int i = 0; i < manifold.getNumContacts(); ++i)
            {
                const btManifoldPoint& p = manifold.getContactPoint(i);
                // The colliders come from the manifold's own bodies, not from the broadphase pair,
                // because m_index0 and m_index1 refer to those and Bullet may hold them in the
                // other order.
                ColliderProxy* ca = ColliderAt(*manifold.getBody0(), p.m_index0);
                ColliderProxy* cb = ColliderAt(*manifold.getBody1(), p.m_index1);
                if (!ca || !cb || !Meet(layers, *ca, *cb))
                {
                    manifold.clearManifold(); // one manifold holds one pair of colliders
                    break;
                }
                // Distance is positive for a gap and negative for an overlap. Bullet also keeps
                // points of shapes that are merely near each other, and those do not count as
                // touching.
                if (p.getDistance() > PhysicsWorld::touchDistance)
                    continue;
                // The middle between the two surfaces: points at x = 1.00 on A and x = 1.02 on B
                // are reported at x = 1.01.
                const glm::vec3 point =
                    (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f;
                found.push_back({ca, cb, point, ToGlm(p.m_normalWorldOnB), p.getDistance()});
            }
        }
    }

    const PhysicsLayers& layers;
    std::vector<RawContact>& found;
};

// Bullet's compound algorithms ask these before testing two child shapes, with no context: the world that
// is stepping supplies the layers. The shapes' user pointers are their ColliderProxy.
const PhysicsLayers* steppingLayers = nullptr;

// Answers true when it cannot decide, which is outside a step or for a shape without a user
// pointer. Within a step Collect asks Meet again, so a pair let through here still raises no event
// unless its layers meet.
bool ChildShapesMeet(const btCollisionShape* s0, const btCollisionShape* s1)
{
    const auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
    const auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
    if (!steppingLayers || !a || !b)
        return true;
    return Meet(*steppingLayers, *a, *b);
}

// World pose of a collider's shape: its centre carried through the object's transform, with the
// object's rotation. An unscaled, unturned object at (5, 0, 0) with centre (0, 1, 0) gives (5, 1,
// 0). A btTransform holds no scale, so the size has to be built into the shape.
btTransform StandalonePose(const ColliderProxy& c)
{
    const Transform& t = c.component->GetTransform();
    return ToBullet(t.TransformPoint(c.center), t.Rotation());
}

// Pose of a collider relative to its body: a body at x = 10 and a collider at x = 12, both
// unturned, give x = 2. Both poses are read from the scene transforms, so the result does not
// depend on whether Bullet has been given the body's new pose yet.
btTransform ChildPose(const BodyProxy& body, const ColliderProxy& c)
{
    const Transform& bt = body.component->GetTransform();
    return ToBullet(bt.Position(), bt.Rotation()).inverse() * StandalonePose(c);
}

// Number of ancestors, 0 for a root. SyncAfterStep sorts by it.
int Depth(const Transform& t)
{
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

// Unity-like drag (v falls by e^(-drag t)) in Bullet's terms (v *= (1 - damping)^t).
float Damping(float drag)
{
    // A drag of 1 gives 1 - e^-1 = 0.632. Over a step of 0.02 s Bullet then keeps 0.368^0.02 =
    // 0.980 of the speed, the same as e^-0.02. Zero or negative drag means no damping, and a
    // positive one stays within Bullet's range of 0 to 1.
    return drag <= 0.0f ? 0.0f : 1.0f - std::exp(-drag);
}

// Bullet's pools are made for thousands of touching pairs and are written through when made (4 MB); a race
// has a few dozen. Past the pool Bullet takes memory from the heap, so a crowded scene still works.
btDefaultCollisionConstructionInfo PoolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

// The order of the members matters. They are built from top to bottom and destroyed in reverse,
// and the world holds pointers to the configuration, dispatcher, broadphase and solver above it,
// while the dispatcher refers to the configuration and to `found`.
struct PhysicsWorld::Bullet
{
    btDefaultCollisionConfiguration config{PoolSizes()};
    std::vector<RawContact> found; // this step's contacts
    ContactDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    // SyncBeforeStep compares this with the public gravity, so that setGravity, which visits the
    // bodies, runs only after a change.
    glm::vec3 gravity{0.0f}; // as last given to Bullet

    explicit Bullet(const PhysicsLayers& layers)
        : dispatcher(&config, layers, found), world(&dispatcher, &broadphase, &solver, &config)
    {
    }
};

PhysicsWorld::PhysicsWorld() : bullet(std::make_unique<Bullet>(layers))
{
    bullet->world.setGravity(ToBullet(gravity));
    bullet->gravity = gravity;
    // These hooks are plain global function pointers shared by the whole process. They cannot
    // carry a world with them, which is why the layers reach ChildShapesMeet through
    // steppingLayers.
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
}

PhysicsWorld::~PhysicsWorld()
{
    // Normally empty by now (the scene goes before the systems); never leave Bullet pointing at freed
    // objects.
    btDiscreteDynamicsWorld& w = bullet->world;
    // Bullet objects leave the world before the maps that own them are cleared. Resetting the
    // component's world pointer lets it be added to another world, since Add returns at once while
    // that pointer is set. No exit events are sent from here.
    for (auto& [serial, c] : colliders)
    {
        if (c->inWorld)
            w.removeCollisionObject(c->object.get());
        c->component->world = nullptr;
    }
    for (auto& [serial, b] : bodies)
    {
        if (b->inWorld)
            w.removeRigidBody(b->body.get());
        b->component->world = nullptr;
    }
    colliders.clear();
    bodies.clear();
    if (gCompoundChildShapePairCallback == &ChildShapesMeet)
        gCompoundChildShapePairCallback = nullptr;
    if (gCompoundCompoundChildShapePairCallback == &ChildShapesMeet)
        gCompoundCompoundChildShapePairCallback = nullptr;
}

// ---- Registration -------------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider)
{
    // A second Add is a no-op. The proxy starts without any Bullet object; the next Reconcile
    // reads the component and builds what it needs, so settings changed between Add and the step
    // still count.
    if (collider.world)
        return;
    // Zero means no serial yet. Once given, a serial stays with the component through Remove and a
    // later Add, so a collider switched off and on keeps its place in every order that sorts by
    // serial.
    if (collider.serial == 0)
        collider.serial = nextSerial++;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->component = &collider;
    colliders.emplace(collider.serial, std::move(proxy));
    collider.world = this;
}

namespace {
// Takes a collider's own Bullet object out of the world and frees it from user to used: the object
// points at the shape, and a mesh shape at the triangle data. For a Child collider it changes
// nothing, because these members are empty.
void DropStandalone(btDiscreteDynamicsWorld& w, ColliderProxy& c)
{
    if (c.inWorld)
        w.removeCollisionObject(c.object.get());
    c.inWorld = false;
    c.object.reset();
    c.ownShape.reset();
    c.triangles.reset();
}
} // namespace

// Forgets a collider at once, even in the middle of event delivery. The Bullet object goes first,
// then the link from the compound, then the remembered pairs, and the proxy last, because the
// steps before still read it.
void PhysicsWorld::Remove(Collider& collider)
{
    auto it = colliders.find(collider.serial);
    collider.world = nullptr;
    if (it == colliders.end())
        return;
    ColliderProxy& proxy = *it->second;
    DropStandalone(bullet->world, proxy);
    if (proxy.mode == ColliderMode::Child && proxy.owner)
    {
        // The compound keeps the shape until its rebuild before the next step; nothing may reach the
        // freed proxy through it meanwhile.
        BodyProxy& owner = *proxy.owner;
        for (size_t i = 0; i < owner.children.size(); ++i)
            if (owner.children[i] == &proxy)
            {
                owner.children[i] = nullptr;
                owner.childShapes[i]->setUserPointer(nullptr);
            }
        owner.dirty = true;
    }

    // Whoever this collider was inside, or who was inside it, hears it leave now.
    auto ownerOf = [&](const Collider& c) -> BodyProxy* {
        // Looks up either collider of a pair, this one included, so the proxy must still be in the
        // map while the loop below runs.
        auto found = colliders.find(c.serial);
        return found == colliders.end() ? nullptr : found->second->owner;
    };
    std::vector<Event> exits;
    for (auto p = pairs.begin(); p != pairs.end();)
    {
        if (p->first.first != collider.serial && p->first.second != collider.serial)
        {
            ++p;
            continue;
        }
        // Get gives null for a collider that is already gone. The pair is erased in any case, but
        // an exit is queued only for a trigger pair with both sides alive, and not while
        // sceneChanging is set. Solid pairs end without an event.
        Collider* a = p->second.a.Get();
        Collider* b = p->second.b.Get();
        if (p->second.trigger && a && b && !sceneChanging)
            exits.push_back(MakeEvent(EventKind::TriggerExit, *a, *b, ownerOf(*a), ownerOf(*b), {}));
        p = pairs.erase(p);
    }
    // After the loop, which needs the proxy, and before Deliver, whose hooks may add or remove
    // colliders themselves. The queued events hold no pointer to the proxy, as MakeEvent copies
    // what it needs from the owners.
    colliders.erase(it);
    Enqueue(std::move(exits));
    Deliver();
}

// Only registers the body. Reconcile creates its Bullet counterpart, and in the same pass the
// colliders below it find it through FindOwner.
void PhysicsWorld::Add(RigidBody& body)
{
    if (body.world)
        return;
    if (body.serial == 0)
        body.serial = nextSerial++;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->component = &body;
    bodies.emplace(body.serial, std::move(proxy));
    body.world = this;
}

void PhysicsWorld::Remove(RigidBody& body)
{
    auto it = bodies.find(body.serial);
    body.world = nullptr;
    if (it == bodies.end())
        return;
    BodyProxy& proxy = *it->second;
    // Bullet keeps a bare pointer to the body, so it must leave the world before the proxy that
    // owns it is erased.
    if (proxy.inWorld)
        bullet->world.removeRigidBody(proxy.body.get());
    // Its colliders turn static (or join another body) at the next step.
    for (auto& [serial, c] : colliders)
        if (c->owner == &proxy)
        {
            // The owner pointer would dangle once the proxy is erased. The stale mark is needed
            // for a trigger: it stays Standalone and its owner is already null, so Reconcile would
            // see no difference and would not rebuild the object dropped here.
            DropStandalone(bullet->world, *c);
            c->owner = nullptr;
            c->stale = true;
        }
    bodies.erase(it);
}

// The body a collider belongs to, or null when there is none, or when that body is not registered
// in this world. Such a collider is treated as static.
BodyProxy* PhysicsWorld::FindOwner(const Collider& collider) const
{
    RigidBody* body = collider.AttachedRigidBody();
    if (!body || body->world != this)
        return nullptr;
    auto it = bodies.find(body->serial);
    return it == bodies.end() ? nullptr : it->second.get();
}

// ---- Components -> Bullet -----------------------------------------------------------------------------

namespace {

// Gives a collider its own object in the Bullet world: static scenery, a trigger, or a triangle
// mesh riding on a body. When no shape can be built it stays out of the world, and Reconcile does
// not try again until one of the compared values changes.
void BuildStandalone(btDiscreteDynamicsWorld& w, ColliderProxy& c)
{
    c.ownShape = ShapeBuilder::Build(c.shape, c.scale, &c.triangles);
    if (!c.ownShape)
        return;
    c.ownShape->setUserPointer(&c);
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.ownShape.get());
    c.object->setUserPointer(&c);
    c.object->setUserIndex(colliderKind);
    // With an owner the object follows a moving body, so Bullet has to treat it as kinematic.
    // Without one it is static, though SyncBeforeStep still places it at every step.
    int flags = c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts are still found and recorded, but the solver ignores them. The flag also makes
    // needsResponse false, so NearCallback drops the trigger's old points at each step.
    if (c.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(friction);
    c.object->setRestitution(0.0f);
    c.object->setWorldTransform(StandalonePose(c));
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    // Group and mask let everything through because Meet decides about layers. A layer change
    // therefore takes effect without adding the object again.
    w.addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    c.inWorld = true;
}

// Creates the Bullet body with placeholders: no mass and an empty shape. It is marked dirty, so
// RebuildCompound and ApplySettings supply the real shape, mass and flags before Reconcile ends.
// There is no motion state; poses are read and written directly on the body.
void CreateBody(BodyProxy& b)
{
    const Transform& t = b.component->GetTransform();
    b.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.empty.get());
    info.m_startWorldTransform = ToBullet(t.Position(), t.Rotation());
    info.m_friction = friction;
    info.m_restitution = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(bodyKind);
    // Sleeping bodies would miss kinematic movers and code that sets velocities: nothing sleeps.
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    // Recording the pose now keeps SyncBeforeStep from taking the first step for a move made by
    // code.
    b.lastPosition = t.Position();
    b.lastRotation = t.Rotation();
    b.dirty = true;
}

void RemoveFromWorld(btDiscreteDynamicsWorld& w, BodyProxy& b)
{
    if (b.inWorld)
        w.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Builds a body's shape anew from all its Child colliders. The body leaves the world first, since
// Bullet holds pair data and a bounding box made for the old shape; ApplySettings puts it back
// afterwards.
void RebuildCompound(btDiscreteDynamicsWorld& w, BodyProxy& b,
                     const std::map<uint64_t, std::unique_ptr<ColliderProxy>>& colliders)
{
    RemoveFromWorld(w, b);
    auto compound = std::make_unique<btCompoundShape>(true);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<ColliderProxy*> children;
    std::vector<btTransform> poses;
    for (const auto& [serial, c] : colliders)
    {
        if (c->mode != ColliderMode::Child || c->owner != &b)
            continue;
        // No triangle storage is passed because a triangle mesh does not become a Child. A
        // collider without a shape takes no slot at all, so the compound, shapes, children and
        // poses keep matching indices, on which ColliderAt relies.
        std::unique_ptr<btCollisionShape> shape = ShapeBuilder::Build(c->shape, c->scale, nullptr);
        if (!shape)
            continue;
        shape->setUserPointer(c.get());
        const btTransform pose = ChildPose(b, *c);
        compound->addChildShape(pose, shape.get());
        shapes.push_back(std::move(shape));
        children.push_back(c.get());
        poses.push_back(pose);
    }
    if (children.empty())
    {
        // A body without children still needs a shape in Bullet, so it gets its empty one before
        // the old compound is freed.
        b.body->setCollisionShape(b.empty.get());
        b.compound.reset();
    }
    else
    {
        // The body switches to the new shape first, because the next assignment frees the old
        // compound. The old child shapes go after that, as the old compound pointed at them.
        b.body->setCollisionShape(compound.get());
        b.compound = std::move(compound);
    }
    b.childShapes = std::move(shapes);
    b.children = std::move(children);
    b.childPoses = std::move(poses);
    b.dirty = false;
    // A negative mass also makes ApplySettings treat a body that is not kinematic as newly
    // dynamic, so it loads the velocities from the component again.
    b.mass = -1.0f; // new shape, new inertia: settings apply again
}

// Follows colliders that moved relative to their body without rebuilding the compound. An
// unchanged pose costs only a comparison, and the compound's bounds are recomputed once after all
// moves instead of once per child, hence the false passed to updateChildTransform.
void UpdateChildPoses(BodyProxy& b)
{
    if (!b.compound)
        return;
    bool moved = false;
    for (size_t i = 0; i < b.children.size(); ++i)
    {
        if (!b.children[i])
            continue;
        const btTransform pose = ChildPose(b, *b.children[i]);
        if (pose == b.childPoses[i])
            continue;
        b.childPoses[i] = pose;
        b.compound->updateChildTransform(static_cast<int>(i), pose, false);
        moved = true;
    }
    if (moved)
        b.compound->recalculateLocalAabb();
}

// Carries the component's settings over to Bullet. Damping can change in place. The rest takes the
// body out and adds it again, because addRigidBody reads the flags when it files the body and
// assigns gravity.
void ApplySettings(btDiscreteDynamicsWorld& w, BodyProxy& b)
{
    const RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (rb.Drag() != b.drag || rb.AngularDrag() != b.angularDrag)
    {
        body.setDamping(Damping(rb.Drag()), Damping(rb.AngularDrag()));
        b.drag = rb.Drag();
        b.angularDrag = rb.AngularDrag();
    }
    if (b.inWorld && rb.IsKinematic() == b.kinematic && rb.Mass() == b.mass &&
        rb.UseGravity() == b.useGravity && rb.FreezeRotation() == b.freezeRotation)
        return;

    RemoveFromWorld(w, b);
    // True after a switch from kinematic, or after a rebuild, which leaves the mass at -1. A mere
    // change of mass from 2 to 3 gives false, and the body then keeps the velocity Bullet has for
    // it.
    const bool becomesDynamic = !rb.IsKinematic() && (b.kinematic || b.mass < 0.0f);
    if (rb.IsKinematic())
    {
        if (!b.kinematic)
            b.placing = true; // a part put back by code: its next pose is where it goes, not a move
        // Zero mass makes Bullet flag the body as static. The flags must therefore be set after
        // this call, to remove that mark and put the kinematic one in its place.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationWorldTransform(body.getWorldTransform()); // no velocity from the switch
    }
    else
    {
        btVector3 inertia(0, 0, 0);
        if (b.compound)
            b.compound->calculateLocalInertia(rb.Mass(), inertia);
        else
            inertia = btVector3(0.1f, 0.1f, 0.1f) * rb.Mass(); // a 1 m ball's, for a body with no shape
        body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                            btCollisionObject::CF_KINEMATIC_OBJECT));
        body.setMassProps(rb.Mass(), inertia);
        // setMassProps changes only the inertia in body space; this turns it into the world-space
        // tensor that pushes use.
        body.updateInertiaTensor();
        if (becomesDynamic)
        {
            body.setLinearVelocity(ToBullet(rb.Velocity()));
            body.setAngularVelocity(ToBullet(rb.AngularVelocity()));
        }
    }
    if (rb.UseGravity())
    {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    }
    else
    {
        // The flag stops addRigidBody and later setGravity calls on the world from giving the body
        // gravity, and the zero clears what it had before. Both have to be in place before the
        // body is added below.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // With a factor of 0 contacts and torques cannot turn the body; SyncBeforeStep separately
    // clears a spin it already has.
    const float turn = rb.FreezeRotation() ? 0.0f : 1.0f;
    body.setAngularFactor(btVector3(turn, turn, turn));
    w.addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter); // sets world gravity
    b.inWorld = true;
    b.kinematic = rb.IsKinematic();
    b.mass = rb.Mass();
    b.useGravity = rb.UseGravity();
    b.freezeRotation = rb.FreezeRotation();
}

} // namespace

// Compares each component with what its proxy last saw and rebuilds only what differs. The order
// of the three passes matters: bodies must exist before colliders look for an owner, and colliders
// mark bodies dirty, so compounds come last.
void PhysicsWorld::Reconcile()
{
    btDiscreteDynamicsWorld& w = bullet->world;
    for (auto& [serial, b] : bodies)
        if (!b->body)
            CreateBody(*b);

    for (auto& [serial, c] : colliders)
    {
        const Collider& collider = *c->component;
        BodyProxy* owner = FindOwner(collider);
        const ColliderShape shape = collider.Shape();
        // Shapes need positive sizes, so a mirrored object with scale -2 gets the same shape as
        // one with scale 2.
        const glm::vec3 scale = glm::abs(collider.GetTransform().LossyScale());
        const bool triangleMesh = shape.kind == ShapeKind::Mesh && !shape.convex;
        // Response flags belong to a whole Bullet object, so a trigger inside a compound would
        // switch off contacts for the entire body. A trigger on a body therefore gets an object of
        // its own, and so does a triangle mesh.
        const ColliderMode mode =
            (!collider.isTrigger && owner && !triangleMesh) ? ColliderMode::Child : ColliderMode::Standalone;
        // The flag lives in the proxy, so the warning comes once per registration and not at every
        // step.
        if (owner && triangleMesh && !collider.isTrigger && !owner->component->IsKinematic() &&
            !c->warnedMesh)
        {
            c->warnedMesh = true;
            Log::Warning("physics", "MeshCollider on " + collider.Object().name +
                                        ": a triangle mesh cannot push its dynamic body; set convex");
        }
        const bool changed = c->stale || mode != c->mode || owner != c->owner || !(shape == c->shape) ||
                             scale != c->scale || collider.center != c->center ||
                             collider.isTrigger != c->trigger;
        if (!changed)
            continue;
        // Runs before the owner is overwritten, since the old body has to lose the child too. A
        // collider that moves from one body to another thus marks both of them for a rebuild.
        if (c->mode == ColliderMode::Child && c->owner)
            c->owner->dirty = true;
        DropStandalone(w, *c);
        c->owner = owner;
        c->mode = mode;
        c->shape = shape;
        c->scale = scale;
        c->center = collider.center;
        c->trigger = collider.isTrigger;
        c->stale = false;
        if (mode == ColliderMode::Child)
            owner->dirty = true;
        else
            BuildStandalone(w, *c);
    }

    for (auto& [serial, b] : bodies)
    {
        if (b->dirty)
            RebuildCompound(w, *b, colliders);
        else
            UpdateChildPoses(*b);
        // Comes after the rebuild because the inertia is calculated from the new compound, and
        // because this call puts the body back into the world.
        ApplySettings(w, *b);
    }
}

// Pushes transforms, velocities and collected forces from the components into Bullet. Requests are
// used up here: the move, velocity and push fields are reset, so each acts for a single step.
void PhysicsWorld::SyncBeforeStep(float seconds)
{
    if (gravity != bullet->gravity)
    {
        bullet->world.setGravity(ToBullet(gravity)); // every dynamic body that uses gravity
        bullet->gravity = gravity;
    }
    for (auto& [serial, b] : bodies)
    {
        RigidBody& rb = *b->component;
        Transform& t = rb.GetTransform();
        // Written to the transform first, so that from here on a requested move and a direct
        // change of the transform take the same path.
        if (rb.movePositionSet)
            t.SetPosition(rb.movePosition);
        if (rb.moveRotationSet)
            t.SetRotation(rb.moveRotation);
        rb.movePositionSet = rb.moveRotationSet = false;
        const glm::vec3 position = t.Position();
        const glm::quat rotation = t.Rotation();
        btRigidBody& body = *b->body;
        // stepStart keeps the pose of the last step before the new one replaces it. The sweep
        // later measures the body's motion between the two.
        if (rb.IsKinematic())
        {
            // Bullet derives the kinematic velocity from the last pose to this one.
            b->stepStart = body.getWorldTransform();
            const btTransform pose = ToBullet(position, rotation);
            body.setWorldTransform(pose);
            // Start and end are made equal, so a body that was just put in place gets no velocity
            // from the jump and the sweep sees no motion.
            if (b->placing)
            {
                body.setInterpolationWorldTransform(pose);
                b->stepStart = pose;
                b->placing = false;
            }
            // Velocities and pushes have no effect on a kinematic body. They are dropped so that
            // they do not take effect later, when the body turns dynamic.
            rb.velocitySet = rb.angularVelocitySet = false;
            rb.linearPush = rb.angularPush = RigidBody::Push{};
        }
        else
        {
            // An exact comparison works here because the last pose was read back from the
            // transform itself, not from Bullet. Without outside changes the values are identical.
            if (position != b->lastPosition || rotation != b->lastRotation)
            {
                // Moved by code: a dynamic body goes there at once and keeps its velocity.
                const btTransform pose = ToBullet(position, rotation);
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
            }
            // A set velocity replaces the current one, and the pushes below are added to it,
            // whatever order the calls were made in.
            if (rb.velocitySet)
                body.setLinearVelocity(ToBullet(rb.velocity));
            if (rb.angularVelocitySet)
                body.setAngularVelocity(ToBullet(rb.angularVelocity));
            rb.velocitySet = rb.angularVelocitySet = false;

            const RigidBody::Push& lin = rb.linearPush;
            // Forces and accelerations act for the length of the step, impulses and velocity
            // changes at once. With mass 2, force 10, acceleration 5, impulse 4, velocity change 1
            // and a step of 0.02 s: (10 / 2 + 5) * 0.02 + 4 / 2 + 1 = 3.2 m/s.
            const glm::vec3 dv = (lin.force / rb.mass + lin.acceleration) * seconds + lin.impulse / rb.mass +
                                 lin.velocityChange;
            if (lin.Any())
                body.setLinearVelocity(body.getLinearVelocity() + ToBullet(dv));
            const RigidBody::Push& ang = rb.angularPush;
            if (ang.Any() && !rb.freezeRotation)
            {
                // Code may have just turned the body, and setting a pose does not refresh the
                // world-space inertia used on the next line.
                body.updateInertiaTensor();
                // Torque and angular impulse pass through the inertia, so a heavy or wide body
                // turns less. Angular acceleration and velocity change are added as they are.
                const btVector3 dw =
                    body.getInvInertiaTensorWorld() * ToBullet(ang.force * seconds + ang.impulse) +
                    ToBullet(ang.acceleration * seconds + ang.velocityChange);
                body.setAngularVelocity(body.getAngularVelocity() + dw);
            }
            if (rb.freezeRotation)
                body.setAngularVelocity(btVector3(0, 0, 0)); // Bullet's angular factor stops pushes only
            rb.linearPush = rb.angularPush = RigidBody::Push{};
            // The speed from before the solver is kept for events, because after the step the
            // collision itself has already changed it.
            b->contactVelocity = ToGlm(body.getLinearVelocity());
            // Taken after any move by code, so the sweep covers only what the step adds and not a
            // teleport.
            b->stepStart = body.getWorldTransform();
        }
        b->lastPosition = position;
        b->lastRotation = rotation;
    }
    // Runs after the loop over the bodies, so colliders riding on a body take their pose from
    // transforms that requested moves have already updated.
    for (auto& [serial, c] : colliders)
        if (c->inWorld)
            c->object->setWorldTransform(StandalonePose(*c));
}

// Copies results back into the scene. A kinematic body keeps its transform and only learns the
// velocity Bullet derived for it; a dynamic one receives both pose and velocity.
void PhysicsWorld::SyncAfterStep()
{
    std::vector<BodyProxy*> moved;
    for (auto& [serial, b] : bodies)
    {
        RigidBody& rb = *b->component;
        const btRigidBody& body = *b->body;
        if (rb.IsKinematic())
        {
            rb.velocity = ToGlm(body.getLinearVelocity());
            rb.angularVelocity = ToGlm(body.getAngularVelocity());
            b->contactVelocity = rb.velocity;
        }
        else
        {
            moved.push_back(b.get());
        }
    }
    // Parents before children: writing a parent moves its children's transforms.
    std::stable_sort(moved.begin(), moved.end(), [](const BodyProxy* x, const BodyProxy* y) {
        // The sort is stable, so bodies at equal depth stay in serial order.
        return Depth(x->component->GetTransform()) < Depth(y->component->GetTransform());
    });
    for (BodyProxy* b : moved)
    {
        RigidBody& rb = *b->component;
        Transform& t = rb.GetTransform();
        const btTransform& pose = b->body->getWorldTransform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        // Normalising keeps rounding errors from building up in the rotation from step to step.
        t.SetRotation(glm::normalize(ToGlm(pose.getRotation())));
        // Read back through the transform, since conversion under a parent may round.
        // SyncBeforeStep compares against the same getter, so a body that code left alone is not
        // taken for a moved one.
        b->lastPosition = t.Position();
        b->lastRotation = t.Rotation();
        rb.velocity = ToGlm(b->body->getLinearVelocity());
        rb.angularVelocity = ToGlm(b->body->getAngularVelocity());
    }
}

// Runs one physics step but sends no events; the contacts wait in `found` until AfterFixedStep.
void PhysicsWorld::FixedStep(float seconds)
{
    sceneChanging = false;
    bullet->found.clear();
    Reconcile();
    SyncBeforeStep(seconds);
    steppingLayers = &layers;
    // Kinematic motion is already known at this point, while dynamic motion exists only once the
    // solver has run. That is why one sweep stands before the step and the other after it.
    SweepFastBodies(true);
    bullet->world.stepSimulation(seconds, 0); // exactly one step of `seconds`
    SweepFastBodies(false);
    steppingLayers = nullptr;
    SyncAfterStep();
}

// ---- Fast bodies --------------------------------------------------------------------------------------

namespace {

constexpr float sweepBackOff = PhysicsWorld::touchDistance * 0.5f; // m left before a wall: still touching

struct SweepHit
{
    ColliderProxy* other = nullptr;
    float fraction = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // from the other collider towards the swept one
};

// Collects every collider the swept one meets on its way, not only the nearest.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback
{
public:
    SweepCallback(const PhysicsLayers& layers, const BodyProxy& mover, const ColliderProxy& swept)
        : layers(layers), mover(mover), swept(swept)
    {
    }
    std::vector<SweepHit> hits;

    // A coarse test on the whole object, which also skips the moving body itself. Which child was
    // hit is checked in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == mover.body.get())
            return false;
        bool any = false;
        ForEachCollider(*o, [&](const ColliderProxy& c) { any = any || Meet(layers, swept, c); });
        return any;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        // For a compound Bullet reports the child's index in m_triangleIndex. Without shape
        // information the index is -1, which ColliderAt accepts for a standalone collider and
        // refuses for a body.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* other = ColliderAt(*r.m_hitCollisionObject, child);
        if (!other || !Meet(layers, swept, *other))
            return m_closestHitFraction;
        btVector3 normal = r.m_hitNormalLocal;
        // Bullet may give the normal in the hit object's own space, in which case only the
        // rotation applies to it.
        if (!normalInWorldSpace)
            normal = r.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        hits.push_back({other, static_cast<float>(r.m_hitFraction), ToGlm(r.m_hitPointLocal), ToGlm(normal)});
        return m_closestHitFraction; // left at 1: every hit along the way is reported
    }

private:
    const PhysicsLayers& layers;
    const BodyProxy& mover;
    const ColliderProxy& swept;
};

// Half a shape's depth along its motion (its box turned as it stands): moving farther than this in a step
// may skip a thin collider. A wheel thin across the road but long along it needs no sweep at a cruise.
float SweepThreshold(const btCollisionShape& shape, const btMatrix3x3& basis, const btVector3& motion)
{
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const btScalar length = motion.length();
    // Avoids a division by zero. Callers sweep only when the length is greater than the result,
    // and 0 is not greater than 0.
    if (length <= 0.0f)
        return 0.0f;
    const btVector3 dir = motion / length;
    // Adds each half extent weighted by how far its axis points along the motion. A box with half
    // extents (0.1, 0.5, 0.5) gives 0.1 when moving along x and 0.5 along y. Halfway between the
    // two it gives 0.707 * (0.1 + 0.5) = 0.42.
    btScalar depth = 0.0f; // half the box's extent along dir
    for (int i = 0; i < 3; ++i)
        depth += std::abs(dir.dot(basis.getColumn(i))) * half[i];
    return static_cast<float>(depth);
}

} // namespace

// Looks for colliders that a body may have jumped over within a step. It gathers the bodies that
// moved and their convex shapes, sweeps the shapes that went farther than their own half depth,
// and adds new contacts to `found`. A dynamic body is also pulled back to the first solid surface
// it met; a kinematic one only reports contacts.
void PhysicsWorld::SweepFastBodies(bool kinematic)
{
    struct Mover
    {
        BodyProxy* body;
        btVector3 motion;
    };
    std::vector<Mover> movers;
    for (auto& [serial, b] : bodies)
    {
        if (!b->inWorld || b->component->IsKinematic() != kinematic)
            continue;
        // Only the shift of the origin counts; a body that spins in place is not swept.
        const btVector3 motion = b->body->getWorldTransform().getOrigin() - b->stepStart.getOrigin();
        if (motion.length2() > 0.0f)
            movers.push_back({b.get(), motion});
    }
    if (movers.empty())
        return;

    struct Part // one collider of a moving body, in body space
    {
        ColliderProxy* collider;
        const btConvexShape* shape;
        btTransform local;
    };
    // Keyed by address, whose order can change between runs. The map is only looked up, not
    // walked, so that order does not reach the results.
    std::map<const BodyProxy*, std::vector<Part>> parts;
    for (const Mover& m : movers)
        for (size_t i = 0; i < m.body->children.size(); ++i)
            if (ColliderProxy* c = m.body->children[i]; c && m.body->childShapes[i]->isConvex())
                parts[m.body].push_back({c, static_cast<const btConvexShape*>(m.body->childShapes[i].get()),
                                         m.body->childPoses[i]});
    for (auto& entry : colliders) // triggers riding on a moving body
    {
        // A plain reference, not a structured binding: the web toolchain's clang 14 cannot capture those.
        auto& c = entry.second;
        // Triggers of a moving body are objects of their own and so are missing from its children;
        // they are swept along with it here.
        if (c->mode == ColliderMode::Standalone && c->owner && c->ownShape && c->ownShape->isConvex() &&
            std::any_of(movers.begin(), movers.end(), [&](const Mover& m) { return m.body == c->owner; }))
            parts[c->owner].push_back(
                {c.get(), static_cast<const btConvexShape*>(c->ownShape.get()), ChildPose(*c->owner, *c)});
    }

    // A cheap test first: when no part went farther than its half depth, updateAabbs and the
    // sweeps are skipped for this step.
    const bool anyFast = std::any_of(movers.begin(), movers.end(), [&](const Mover& m) {
        const auto it = parts.find(m.body);
        return it != parts.end() && std::any_of(it->second.begin(), it->second.end(), [&](const Part& p) {
                   const btMatrix3x3 basis = m.body->body->getWorldTransform().getBasis() * p.local.getBasis();
                   return m.motion.length() > SweepThreshold(*p.shape, basis, m.motion);
               });
    });
    if (!anyFast)
        return;
    btDiscreteDynamicsWorld& w = bullet->world;
    w.updateAabbs(); // code may have moved anything since Bullet last looked
    for (const Mover& m : movers)
    {
        BodyProxy& b = *m.body;
        const btTransform to = b.body->getWorldTransform();
        const float length = m.motion.length();
        struct Found
        {
            ColliderProxy* self;
            SweepHit hit;
        };
        std::vector<Found> found;
        float reach = 1.0f;  // share of the motion the body may keep
        float stopAt = 1.0f; // share of the motion at which it met what stops it
        glm::vec3 stopNormal{0.0f};
        for (const Part& part : parts[&b])
        {
            const btTransform end = to * part.local;
            // The same test for each part, so on one body a thin part may be swept while a thick
            // one is left to the normal contact test.
            if (length <= SweepThreshold(*part.shape, end.getBasis(), m.motion))
                continue;
            btTransform from = b.stepStart * part.local;
            from.setBasis(end.getBasis()); // a sweep of the motion, not of the turn
            SweepCallback sweep(layers, b, *part.collider);
            w.convexSweepTest(part.shape, from, end, sweep, 0.0f);
            for (SweepHit& hit : sweep.hits)
            {
                // Turns the normal against the motion, as the tests below read a negative dot
                // product as moving into the surface.
                if (glm::dot(hit.normal, ToGlm(m.motion)) > 0.0f)
                    hit.normal = -hit.normal;
                const float len = glm::length(hit.normal);
                // A normal of zero length cannot be scaled, so the direction straight against the
                // motion takes its place.
                hit.normal = len > 0.0f ? hit.normal / len : -ToGlm(m.motion / length);
                const bool solid = !part.collider->trigger && !hit.other->trigger;
                // Already touching at the start counts only when the motion goes into the surface: a
                // body sliding along the ground must slide on.
                const bool blocks =
                    hit.fraction > 0.0f || glm::dot(hit.normal, ToGlm(m.motion) / length) < -0.5f;
                // Dividing by the length turns metres into a share of the motion: a gap of 0.01 m
                // on a path of 2 m would be 0.005. The lower limit of 0 keeps the body from being
                // set back behind its start.
                const float held = std::max(0.0f, hit.fraction - sweepBackOff / length);
                // Keeps the earliest solid hit over all parts. For a kinematic body reach and
                // stopAt stay at 1, so it is not held and all its hits count.
                if (!kinematic && solid && blocks && held < reach)
                {
                    reach = held;
                    stopAt = hit.fraction;
                    stopNormal = hit.normal;
                }
                // Triggers and hits that do not block are kept too, since they can still raise
                // events.
                found.push_back({part.collider, hit});
            }
        }
        // Sorts by distance along the way, and by serials where fractions are equal, so the result
        // does not depend on the order in which Bullet reports hits.
        std::stable_sort(found.begin(), found.end(), [](const Found& l, const Found& r) {
            return std::make_tuple(l.hit.fraction, l.self->component->serial,
                                   l.hit.other->component->serial) <
                   std::make_tuple(r.hit.fraction, r.self->component->serial, r.hit.other->component->serial);
        });
        std::vector<PairKey> recorded;
        for (const Found& f : found)
        {
            // Hits at exactly stopAt stay in, so the wall that stops the body is itself recorded.
            if (f.hit.fraction > stopAt)
                break; // never got there
            const uint64_t x = f.self->component->serial, y = f.hit.other->component->serial;
            const PairKey key{std::min(x, y), std::max(x, y)};
            // `pairs` still describes the previous step here, because AfterFixedStep has not run
            // yet. `recorded` catches a pair hit more than once, for example through several
            // triangles of one mesh.
            if (pairs.count(key) || std::find(recorded.begin(), recorded.end(), key) != recorded.end())
                continue; // already touching: the step itself tells whether it still does
            recorded.push_back(key);
            bullet->found.push_back({f.self, f.hit.other, f.hit.point, f.hit.normal, 0.0f});
        }
        if (reach < 1.0f)
        {
            btTransform held = to;
            // Only the position is shortened; the body keeps the rotation it had at the end of the
            // step.
            held.setOrigin(b.stepStart.getOrigin() + m.motion * reach);
            b.body->setWorldTransform(held);
            b.body->setInterpolationWorldTransform(held);
            // Stopped like a contact without bounce: what went into the wall is gone, the rest stays.
            const glm::vec3 v = ToGlm(b.body->getLinearVelocity());
            // Negative when moving into the surface. With v = (10, 0, 3) and normal (-1, 0, 0) it
            // is -10, and the new velocity is (0, 0, 3). A body already moving away is left as it
            // is.
            const float into = glm::dot(v, stopNormal);
            if (into < 0.0f)
                b.body->setLinearVelocity(ToBullet(v - stopNormal * into));
        }
    }
}

// ---- Events -------------------------------------------------------------------------------------------

PhysicsWorld::Event PhysicsWorld::MakeEvent(EventKind kind, Collider& x, Collider& y, const BodyProxy* ownerX,
                                            const BodyProxy* ownerY, std::vector<ContactPoint> towardsX)
{
    // Orders the two sides by object id, then by serial, so a pair gives the same event whichever
    // collider came first. If they are the wrong way round, the function calls itself once with
    // sides and owners swapped and the normals reversed.
    const auto keyX = std::make_tuple(x.Object().Id(), x.serial);
    const auto keyY = std::make_tuple(y.Object().Id(), y.serial);
    if (keyY < keyX)
    {
        for (ContactPoint& p : towardsX)
            p.normal = -p.normal;
        return MakeEvent(kind, y, x, ownerY, ownerX, std::move(towardsX));
    }
    Event e;
    e.kind = kind;
    e.a = x;
    e.b = y;
    if (ownerX)
        e.bodyA = *ownerX->component;
    if (ownerY)
        e.bodyB = *ownerY->component;
    // Ids and serials are copied so that Enqueue can sort without touching the components.
    e.objectA = x.Object().Id();
    e.serialA = x.serial;
    e.objectB = y.Object().Id();
    e.serialB = y.serial;
    e.contacts = std::move(towardsX);
    // Velocities are copied as well, because a body's proxy may be gone by the time the event is
    // sent. A collider without a body counts as standing still.
    e.velocityA = ownerX ? ownerX->contactVelocity : glm::vec3(0.0f);
    e.velocityB = ownerY ? ownerY->contactVelocity : glm::vec3(0.0f);
    return e;
}

// Sorts only the new batch and puts it behind what is already waiting, so batches queued one after
// another stay in that order.
void PhysicsWorld::Enqueue(std::vector<Event> events)
{
    std::stable_sort(events.begin(), events.end(), [](const Event& l, const Event& r) {
        return std::tie(l.objectA, l.serialA, l.objectB, l.serialB) <
               std::tie(r.objectA, r.serialA, r.objectB, r.serialB);
    });
    for (Event& e : events)
        queue.push_back(std::move(e));
}

// Turns raw contacts into events by comparing them with the pairs of the previous step. Both
// trigger and solid pairs are remembered, but only triggers report an exit.
void PhysicsWorld::AfterFixedStep()
{
    // This step's contacts, one entry per pair of colliders (lower serial first), points merged.
    struct Found
    {
        ColliderProxy* low = nullptr;
        ColliderProxy* high = nullptr;
        std::vector<ContactPoint> towardsLow;
    };
    std::map<PairKey, Found> found;
    for (const RawContact& raw : bullet->found)
    {
        const bool swap = raw.b->component->serial < raw.a->component->serial;
        ColliderProxy* low = swap ? raw.b : raw.a;
        ColliderProxy* high = swap ? raw.a : raw.b;
        Found& f = found[{low->component->serial, high->component->serial}];
        f.low = low;
        f.high = high;
        // The raw normal points towards a. When the colliders are swapped b becomes the low one,
        // and the reversed normal again points towards low.
        const glm::vec3 normal = swap ? -raw.normalOnB : raw.normalOnB;
        const bool known = std::any_of(f.towardsLow.begin(), f.towardsLow.end(), [&](const ContactPoint& p) {
            return glm::length(p.point - raw.point) < samePoint;
        });
        if (!known)
            f.towardsLow.push_back({raw.point, normal, raw.distance});
    }
    // The raw contacts hold bare proxy pointers, so they are dropped before any hook gets the
    // chance to free a collider.
    bullet->found.clear();

    std::vector<Event> exits, enters, hits;
    std::map<PairKey, PairState> now;
    for (auto& [key, f] : found)
    {
        Collider& low = *f.low->component;
        Collider& high = *f.high->component;
        const bool trigger = f.low->trigger || f.high->trigger;
        // Entered for every touching pair, whether new or continuing, because this map replaces
        // `pairs` below.
        now[key] = PairState{low, high, low.Object().Id(), high.Object().Id(), trigger};
        auto old = pairs.find(key);
        bool was = old != pairs.end();
        // A trigger that turns solid gives an exit and then a collision. A solid pair that becomes
        // a trigger gives just an enter. Clearing `was` sends the pair on as a new one.
        if (was && old->second.trigger != trigger)
        {
            // Turned into or out of a trigger while touching: the old kind of contact ends here.
            if (old->second.trigger)
                exits.push_back(
                    MakeEvent(EventKind::TriggerExit, low, high, f.low->owner, f.high->owner, {}));
            was = false;
        }
        if (was)
            continue;
        if (trigger)
        {
            enters.push_back(MakeEvent(EventKind::TriggerEnter, low, high, f.low->owner, f.high->owner, {}));
        }
        else
        {
            // Deepest contact first: a separation of -0.02 comes before 0.001, so a hook that
            // reads only the first contact gets the strongest overlap.
            std::stable_sort(
                f.towardsLow.begin(), f.towardsLow.end(),
                [](const ContactPoint& l, const ContactPoint& r) { return l.separation < r.separation; });
            hits.push_back(MakeEvent(EventKind::Collision, low, high, f.low->owner, f.high->owner,
                                     std::move(f.towardsLow)));
        }
    }
    for (auto& [key, state] : pairs)
    {
        // What remains are trigger pairs of the last step that no longer touch. If either collider
        // is gone, nobody is told.
        if (now.count(key) || !state.trigger)
            continue;
        Collider* a = state.a.Get();
        Collider* b = state.b.Get();
        if (!a || !b)
            continue;
        auto ownerOf = [&](uint64_t serial) -> BodyProxy* {
            auto it = colliders.find(serial);
            return it == colliders.end() ? nullptr : it->second->owner;
        };
        exits.push_back(
            MakeEvent(EventKind::TriggerExit, *a, *b, ownerOf(key.first), ownerOf(key.second), {}));
    }
    // Replaced before delivery, so a hook that calls TouchingColliders sees this step, and a
    // Remove made by a hook edits the current pairs.
    pairs = std::move(now);

    // Three separate batches keep the order fixed: all exits of this step, then its enters, then
    // its collisions.
    Enqueue(std::move(exits));
    Enqueue(std::move(enters));
    Enqueue(std::move(hits));
    Deliver();
}

void PhysicsWorld::Send(const Event& e)
{
    // The collider's object hears it, and the object of its body when that sits on an ancestor.
    auto targets = [](Collider& c, const Ref<RigidBody>& body) {
        std::vector<SceneObject*> out{&c.Object()};
        if (RigidBody* rb = body.Get(); rb && &rb->Object() != &c.Object())
            out.push_back(&rb->Object());
        return out;
    };
    // Asked right before each target is called, since an earlier hook may have switched off or
    // destroyed the object.
    auto listening = [](const SceneObject& o) { return o.ActiveInHierarchy() && !o.IsDestroyed(); };
    auto collision = [](Collider& other, const Ref<RigidBody>& otherBody, glm::vec3 relative,
                        std::vector<ContactPoint> contacts) {
        Collision hit;
        hit.collider = &other;
        hit.rigidBody = otherBody.Get();
        // With a body involved, the object and its tag are those of the body, even if the collider
        // that was hit sits on a child.
        hit.object = hit.rigidBody ? &hit.rigidBody->Object() : &other.Object();
        hit.tag = hit.object->tag;
        hit.relativeVelocity = relative;
        hit.contacts = std::move(contacts);
        return hit;
    };

    for (int side = 0; side < 2; ++side)
    {
        // Looked up again for each side: the first side's hooks may have changed anything.
        Collider* self = (side == 0 ? e.a : e.b).Get();
        Collider* other = (side == 0 ? e.b : e.a).Get();
        // Once either collider is gone the event ends, so the second side may hear nothing if the
        // first side's hook removed one.
        if (!self || !other)
            return;
        const Ref<RigidBody>& selfBody = side == 0 ? e.bodyA : e.bodyB;
        const Ref<RigidBody>& otherBody = side == 0 ? e.bodyB : e.bodyA;
        for (SceneObject* target : targets(*self, selfBody))
        {
            if (!listening(*target))
                continue;
            Scene& scene = target->GetScene();
            switch (e.kind)
            {
            case EventKind::TriggerExit:
                scene.SendTriggerExit(*target, *other);
                break;
            case EventKind::TriggerEnter:
                scene.SendTriggerEnter(*target, *other);
                break;
            case EventKind::Collision:
            {
                // Copied for each target, because the list is changed and then moved away. Stored
                // normals point towards a, so reversing them for side 1 shows each side normals
                // that point towards itself.
                std::vector<ContactPoint> contacts = e.contacts;
                if (side == 1)
                    for (ContactPoint& p : contacts)
                        p.normal = -p.normal;
                // The velocity of the other as seen from this side. If A moves at 10 and B stands
                // still, A's side gets -10 and B's side gets 10.
                const glm::vec3 relative = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                scene.SendCollision(*target, collision(*other, otherBody, relative, std::move(contacts)));
                break;
            }
            }
        }
    }
}

// Sends events one at a time until the queue is empty, including those that hooks add along the
// way. A nested call returns at once, so hooks do not run inside each other and the order of the
// queue holds.
void PhysicsWorld::Deliver()
{
    if (delivering)
        return; // a hook disabled a collider: its exits join the running queue
    delivering = true;
    // The destructor clears the flag even if a hook throws; otherwise no later event would be
    // delivered.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{delivering};
    while (!queue.empty())
    {
        // Taken out of the queue before sending, because a hook may append to the queue while the
        // event is in use.
        Event e = std::move(queue.front());
        queue.pop_front();
        Send(e);
    }
}

// ---- Queries and state --------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::TouchingColliders(const Collider& collider) const
{
    // Answers from the pairs of the last AfterFixedStep, less those removed since, and includes
    // both solid and trigger contacts.
    std::vector<Collider*> out;
    for (const auto& [key, state] : pairs)
    {
        Collider* other = nullptr;
        if (key.first == collider.serial)
            other = state.b.Get();
        else if (key.second == collider.serial)
            other = state.a.Get();
        if (other)
            out.push_back(other);
    }
    // The pairs are ordered by serial alone; sorting by object id first gives the same order that
    // events use.
    std::stable_sort(out.begin(), out.end(), [](const Collider* l, const Collider* r) {
        return std::make_tuple(l->Object().Id(), l->serial) < std::make_tuple(r->Object().Id(), r->serial);
    });
    return out;
}

void PhysicsWorld::HashState(StateHasher& hash) const
{
    for (const auto& [serial, b] : bodies)
    {
        // A body added since the last step has no Bullet body yet and adds nothing to the hash.
        if (!b->body)
            continue;
        const btTransform& pose = b->body->getWorldTransform();
        hash.Add(b->component->Object().Id());
        hash.Add(b->component->IsKinematic());
        hash.Add(ToGlm(pose.getOrigin()));
        hash.Add(ToGlm(pose.getRotation()));
        hash.Add(ToGlm(b->body->getLinearVelocity()));
        hash.Add(ToGlm(b->body->getAngularVelocity()));
    }
    for (const auto& [key, state] : pairs)
    {
        // Uses the ids stored with the pair, so the hash does not depend on the colliders still
        // being alive.
        hash.Add(state.objectA);
        hash.Add(state.objectB);
        hash.Add(state.trigger);
    }
}

} // namespace engine
