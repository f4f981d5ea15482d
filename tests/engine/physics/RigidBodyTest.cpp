/*
 * Checks how a rigid body answers gravity, pushes, moves made by code and switches between
 * kinematic and dynamic, and that a pile of bodies replays identically. The simulation tests build
 * a fresh world, change the body between calls to RunFrames, then read back its transform, its
 * velocity or the contact log. A frame is one physics step of 1/60 s, so expected numbers follow
 * from frame counts: 60 frames at 3 m/s are 3 m. Exact comparisons are for values that must come
 * through a step unchanged, near ones for values the simulation integrates.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "engine/core/Assert.h"
#include "engine/core/StateHasher.h"
#include "engine/physics/MeshCollider.h"

using engine::BodyType;
using engine::BoxCollider;
using engine::ForceMode;
using engine::RigidBody;
using engine::RigidBodyDef;
using engine::SceneObject;

namespace {
// A 0.5 m crate at y 2 over a 6 m ground box whose top is at y 0.5.
struct CrateOverGround
{
    // Member order matters: the objects are created through w, and body is made from crate in the
    // constructor, so w must stay first and body last.
    PhysicsTestWorld w;
    SceneObject& ground = w.StaticBox("Ground", {0, 0, 0}, {6, 1, 6}, false);
    SceneObject& crate = w.Object("Crate", {0, 2, 0});
    RigidBody& body;

    explicit CrateOverGround(RigidBodyDef def) : body(AddBody(crate, def)) {}
    float Y() const { return crate.transform.Position().y; }

    static RigidBody& AddBody(SceneObject& o, RigidBodyDef def)
    {
        o.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
        return o.Add<RigidBody>(def);
    }
};
} // namespace

TEST(RigidBodies, KinematicSwitchesAtRunTime)
{
    CrateOverGround s(RigidBodyDef{.type = BodyType::Kinematic, .freezeRotation = true});
    // Half a second, long enough for a falling crate to be clearly below y 2.
    s.w.headless.RunFrames(30);
    EXPECT_EQ(s.Y(), 2.0f) << "gravity does not move a kinematic body";

    s.body.SetKinematic(false);
    // At rest the crate's centre is at 0.5 (ground top) + 0.25 (half the crate) = 0.75.
    s.w.headless.RunFrames(90);
    EXPECT_NEAR(s.Y(), 0.75f, 0.03f) << "fell and landed";
    // The crate goes on resting on the ground after landing, yet the log holds one line: a lasting
    // contact is reported when it starts, not per step.
    EXPECT_EQ(s.w.Of("Crate"), (Lines{"Crate hit Ground"}));

    s.body.SetKinematic(true);
    s.crate.transform.SetPosition({0, 3, 0});
    s.w.headless.RunFrames(10);
    EXPECT_EQ(s.Y(), 3.0f) << "code holds it again";
    // 0.1 m in one step of 1/60 s is 6 m/s.
    s.crate.transform.Translate({0.1f, 0, 0});
    s.w.headless.RunFrames(1);
    EXPECT_NEAR(s.body.Velocity().x, 6.0f, 1e-3f) << "a kinematic body's velocity comes from its motion";
}

TEST(RigidBodies, BecomingDynamicTakesTheVelocitySetInTheSameFrame)
{
    // The car leaving its road: switch to dynamic and set the launch velocity, in either order.
    for (bool velocityFirst : {false, true})
    {
        SCOPED_TRACE(velocityFirst ? "velocity, then dynamic" : "dynamic, then velocity");
        CrateOverGround s(RigidBodyDef{.type = BodyType::Kinematic, .useGravity = false});
        // This step alone amounts to 12 m/s along x. If it leaked, the crate would end near x 12
        // instead of 0.2.
        s.crate.transform.Translate({0.2f, 0, 0}); // moving while kinematic must not leak into the launch
        s.w.headless.RunFrames(1);
        // Set while the body is still kinematic, so the switch below must keep this velocity
        // rather than clear it.
        if (velocityFirst)
            s.body.SetVelocity({0, 0, 3});
        s.body.SetKinematic(false);
        if (!velocityFirst)
            s.body.SetVelocity({0, 0, 3});
        s.w.headless.RunFrames(60);
        EXPECT_NEAR(s.crate.transform.Position().z, 3.0f, 0.01f);
        EXPECT_NEAR(s.crate.transform.Position().x, 0.2f, 1e-4f);
        EXPECT_NEAR(s.body.Velocity().z, 3.0f, 1e-3f);
    }
}

TEST(RigidBodies, BecomingDynamicWithoutVelocityStartsFromRest)
{
    CrateOverGround s(RigidBodyDef{.type = BodyType::Kinematic, .useGravity = false});
    Mover& mover = s.crate.Add<Mover>(glm::vec3(0.1f, 0, 0));
    s.w.headless.RunFrames(5);
    // The mover has been carrying the crate at 0.1 m per step, 6 m/s. That motion belongs to the
    // kinematic phase and must not become a launch velocity.
    mover.SetEnabled(false);
    s.body.SetKinematic(false);
    const glm::vec3 at = s.crate.transform.Position();
    s.w.headless.RunFrames(30);
    EXPECT_EQ(s.crate.transform.Position(), at);
    EXPECT_EQ(s.body.Velocity(), glm::vec3(0.0f));
}

TEST(RigidBodies, ForcesAndTorquesFollowTheirMode)
{
    struct Case
    {
        const char* what;
        // Called once, between two steps, so a continuous force acts for exactly one step.
        std::function<void(RigidBody&)> push;
        glm::vec3 velocity;        // after one step, m/s
        glm::vec3 angularVelocity; // rad/s; only its direction is checked
    };
    // With mass 2 and a 1/60 s step, the first four cases reach the same 2 m/s: 4 / 2, 240 / 2 /
    // 60, 120 / 60, and 2 directly.
    const Case cases[] = {
        {"impulse / mass",
         [](RigidBody& b) {
             b.AddForce({4, 0, 0}, ForceMode::Impulse);
         },
         {2, 0, 0},
         {}},
        {"force over one step / mass",
         [](RigidBody& b) {
             b.AddForce({240, 0, 0});
         },
         {2, 0, 0},
         {}},
        {"acceleration over one step",
         [](RigidBody& b) {
             b.AddForce({120, 0, 0}, ForceMode::Acceleration);
         },
         {2, 0, 0},
         {}},
        {"velocity change",
         [](RigidBody& b) {
             b.AddForce({2, 0, 0}, ForceMode::VelocityChange);
         },
         {2, 0, 0},
         {}},
        {"pushes add up",
         [](RigidBody& b) {
             b.AddForce({1, 0, 0}, ForceMode::VelocityChange);
             // The impulse is divided by the mass, 2 / 2 = 1, while the velocity change above is
             // taken as it is.
             b.AddForce({0, 0, 2}, ForceMode::Impulse);
         },
         {1, 0, 1},
         {}},
        {"torque spins about its axis",
         [](RigidBody& b) {
             // The resulting spin rate depends on the box's inertia, which is why the table gives
             // only an axis for the torque cases.
             b.AddTorque({0, 90, 0});
         },
         {},
         {0, 1, 0}},
        {"angular velocity change",
         [](RigidBody& b) {
             b.AddTorque({0, 0, 3}, ForceMode::VelocityChange);
         },
         {},
         {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PhysicsTestWorld w;
        SceneObject& o = w.Object("Part", {0, 10, 0});
        o.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.2f, 0.2f, 0.2f}});
        // Gravity and angular drag are off so that the push is the only thing that changes the
        // velocities.
        RigidBody& body =
            o.Add<RigidBody>(RigidBodyDef{.mass = 2.0f, .useGravity = false, .angularDrag = 0.0f});
        w.headless.RunFrames(1);
        c.push(body);
        w.headless.RunFrames(1);
        EXPECT_NEAR(glm::length(body.Velocity() - c.velocity), 0.0f, 1e-4f);
        // A zero vector cannot be normalized, so the cases without spin compare the length instead
        // of the direction.
        if (c.angularVelocity == glm::vec3(0.0f))
            EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-5f);
        else
            EXPECT_GT(glm::dot(glm::normalize(body.AngularVelocity()), c.angularVelocity), 0.999f);
    }
}

TEST(RigidBodies, FrozenRotationAndKinematicBodiesIgnorePushes)
{
    for (bool kinematic : {false, true})
    {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic, rotation frozen");
        PhysicsTestWorld w;
        SceneObject& o = w.Object("Part", {0, 10, 0});
        o.Add<BoxCollider>();
        RigidBody& body =
            o.Add<RigidBody>(RigidBodyDef{.type = kinematic ? BodyType::Kinematic : BodyType::Dynamic,
                                          .useGravity = false,
                                          .freezeRotation = true});
        w.headless.RunFrames(1);
        body.AddTorque({5, 5, 5}, ForceMode::Impulse);
        body.SetAngularVelocity({1, 0, 0});
        // Only for the kinematic body: rotation freezing does not stop a dynamic one from being
        // pushed along, and the position check below would fail.
        if (kinematic)
            body.AddForce({5, 0, 0}, ForceMode::VelocityChange);
        w.headless.RunFrames(10);
        // glm takes w first, so this is the identity rotation.
        EXPECT_EQ(o.transform.Rotation(), glm::quat(1, 0, 0, 0));
        EXPECT_EQ(o.transform.Position(), glm::vec3(0, 10, 0));
    }
}

TEST(RigidBodies, DynamicBodyMovedByCodeGoesThereAndKeepsItsVelocity)
{
    CrateOverGround s(RigidBodyDef{.useGravity = false});
    s.body.SetVelocity({1, 0, 0});
    s.w.headless.RunFrames(30);
    // The crate has drifted to x 0.5 by now. Read as motion, this jump would be -150 m/s; as a
    // placement it leaves 1 m/s, and 30 more frames lead from -2 to -1.5.
    s.crate.transform.SetPosition({-2, 2, 0});
    s.w.headless.RunFrames(30);
    EXPECT_NEAR(s.crate.transform.Position().x, -1.5f, 1e-3f);
    EXPECT_NEAR(s.body.Velocity().x, 1.0f, 1e-4f);
}

TEST(RigidBodies, MovePositionMovesAKinematicBodyWithVelocity)
{
    CrateOverGround s(RigidBodyDef{.type = BodyType::Kinematic});
    s.w.headless.RunFrames(1);
    // Unlike a write to the transform, this asks the body to reach the target in the next step:
    // 0.5 m in 1/60 s gives 30 m/s.
    s.body.MovePosition({0, 2, 0.5f});
    s.body.MoveRotation(engine::Transform::Euler({0, 90, 0}));
    s.w.headless.RunFrames(1);
    EXPECT_EQ(s.crate.transform.Position(), glm::vec3(0, 2, 0.5f));
    EXPECT_NEAR(s.body.Velocity().z, 30.0f, 1e-2f);
    EXPECT_NEAR(s.crate.transform.EulerAngles().y, 90.0f, 1e-3f);
}

TEST(RigidBodies, MisuseIsReported)
{
    // The layer cases put the bad number once in the first and once in the second argument, so
    // both must be checked.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"mass of 0", [] { RigidBody body(RigidBodyDef{.mass = 0.0f}); }},
        {"negative mass set later", [] { RigidBody().SetMass(-1.0f); }},
        {"layer 32", [] { engine::PhysicsLayers().IgnoreLayerCollision(32, 0); }},
        {"layer -1", [] { engine::PhysicsLayers().Collide(0, -1); }},
        {"half a triangle",
         [] {
             // Two indices do not make up a triangle, although both point at an existing vertex.
             engine::MeshCollider(engine::MeshColliderDef{.vertices = {{0, 0, 0}}, .indices = {0, 0}});
         }},
        {"index past the vertices",
         [] {
             engine::MeshCollider(engine::MeshColliderDef{.vertices = {{0, 0, 0}}, .indices = {0, 0, 1}});
         }},
    };
    for (const auto& [what, act] : cases)
    {
        SCOPED_TRACE(what);
        EXPECT_THROW(act(), engine::AssertionFailed);
    }
}

namespace {
// Crates dropped onto a mesh ground while a kinematic sweeper crosses them; returns the physics hash and
// the event log.
std::pair<uint64_t, Lines> PlayPile(float firstCrateHeight)
{
    PhysicsTestWorld w;
    SceneObject& ground = w.Object("Ground", {0, 0, 0});
    // Two triangles form a 10 x 10 m square at y 0, wound so that their normals point up.
    ground.Add<engine::MeshCollider>(engine::MeshColliderDef{
        .vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, .indices = {0, 1, 2, 0, 2, 3}});
    for (int i = 0; i < 6; ++i)
    {
        // Crates are offset sideways by less than their 0.5 m size, so they land on one another
        // and tumble. Crate 4, for example, starts at (0.3, 3.4, 0.8).
        SceneObject& crate =
            w.Object(("Crate" + std::to_string(i)).c_str(),
                     {0.3f * static_cast<float>(i % 3), (i == 0 ? firstCrateHeight : 1.0f) + 0.6f * i,
                      0.2f * static_cast<float>(i)});
        crate.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
        crate.Add<RigidBody>();
    }
    SceneObject& sweeper = w.KinematicSphere("Sweeper", {-4, 0.3f, 0.5f}, 0.4f);
    // 240 frames of 0.05 m carry the sweeper from x -4 to x 8, through the pile and off the mesh.
    sweeper.Add<Mover>(glm::vec3(0.05f, 0, 0));
    w.headless.RunFrames(240);
    engine::StateHasher hash;
    w.Physics().HashState(hash);
    // The log is copied before w is destroyed, so lines written during shutdown are not part of
    // the result.
    return {hash.Value(), w.log};
}
} // namespace

TEST(RigidBodies, SameSceneSameSimulation)
{
    const auto first = PlayPile(1.0f);
    const auto second = PlayPile(1.0f);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // Two empty logs would also be equal, so the run must have produced contacts for the
    // comparison to mean something.
    EXPECT_FALSE(first.second.empty());
    EXPECT_NE(PlayPile(1.01f).first, first.first) << "the hash sees the bodies";
}
