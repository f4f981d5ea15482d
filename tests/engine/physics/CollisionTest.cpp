/*
 * Runs small physics scenes frame by frame and checks where bodies end up and which contacts are
 * reported to whom. The scenes are built through PhysicsTestWorld; objects made with its Object()
 * carry a ContactLog that keeps their hits, and the world's log lists reports as lines in the
 * order they came. A RigidBody gathers the colliders on its object and its children, so a contact
 * names both the collider struck and the body that owns it. Mover shifts an object by a fixed
 * amount a frame, and a frame is 1/60 s.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

using engine::BodyType;
using engine::BoxCollider;
using engine::RigidBody;
using engine::RigidBodyDef;
using engine::SceneObject;

TEST(Collisions, CarriedBodyHitsObstacleWithItsTagAndAContactPoint)
{
    struct Case
    {
        const char* what;
        bool obstacleHasBody; // kinematic body, else a static collider
        bool obstacleMoves;   // moved by code each frame, like an animation
    };
    const Case cases[] = {
        {"kinematic obstacle standing", true, false},
        {"kinematic obstacle moving towards the car", true, true},
        {"static obstacle moved by code", false, true},
        {"static obstacle", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PhysicsTestWorld w;
        // The car: kinematic body on the root, its collider on a child; carried 3 m/s along +z.
        SceneObject& car = w.Object("Car", {0, 0, -2});
        car.tag = "Car";
        RigidBody& carBody = car.Add<RigidBody>(RigidBodyDef{.type = BodyType::Kinematic});
        // 0.05 a frame is the 3 m/s: 90 frames carry the car 4.5 m, from z -2 to 2.5.
        car.Add<Mover>(glm::vec3(0, 0, 0.05f));
        SceneObject& shell = w.Scene().Create("Shell", car);
        shell.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.4f, 0.4f, 0.4f}});

        SceneObject& obstacle = w.Object("Obstacle", {0, 0, 0});
        obstacle.tag = "Obstacle";
        obstacle.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
        if (c.obstacleHasBody)
            obstacle.Add<RigidBody>(RigidBodyDef{.type = BodyType::Kinematic});
        if (c.obstacleMoves)
            obstacle.Add<Mover>(glm::vec3(0, 0, -0.01f));

        w.headless.RunFrames(90); // drives through and out the far side

        ContactLog& carLog = *car.Get<ContactLog>();
        ASSERT_EQ(carLog.hits.size(), 1u);
        const engine::Collision& hit = carLog.hits[0];
        EXPECT_EQ(hit.tag, "Obstacle");
        EXPECT_EQ(hit.object, &obstacle);
        EXPECT_EQ(hit.collider, obstacle.Get<BoxCollider>());
        const engine::ContactPoint& p = hit.FirstContact();
        // The near face is at -0.25. The car's front meets it with the centre at -0.45, after 31
        // frames; an obstacle coming closer is met after about 26 and has moved some 0.26 by then.
        // The 30 frames used here are near enough for the bound.
        EXPECT_NEAR(p.point.z, -0.25f - 0.01f * (c.obstacleMoves ? 30.0f : 0.0f), 0.12f)
            << "on the facing sides";
        EXPECT_LT(std::abs(p.point.x), 0.25f);
        EXPECT_LT(p.normal.z, -0.9f) << "from the obstacle towards the car";
        // The other's velocity minus one's own: 0 - 3 along z for a standing obstacle.
        EXPECT_LT(hit.relativeVelocity.z, -2.9f) << "the obstacle comes at the car at its 3 m/s or more";

        ContactLog& obstacleLog = *obstacle.Get<ContactLog>();
        ASSERT_EQ(obstacleLog.hits.size(), 1u);
        EXPECT_EQ(obstacleLog.hits[0].tag, "Car") << "the car's body object, not the child collider's";
        EXPECT_EQ(obstacleLog.hits[0].object, &car);
        EXPECT_EQ(obstacleLog.hits[0].rigidBody, &carBody);
        EXPECT_GT(obstacleLog.hits[0].FirstContact().normal.z, 0.9f);
        // The name after "hit" is that of the object holding the collider, while object and
        // rigidBody above lead to the body's root.
        EXPECT_EQ(w.log, (Lines{"Car hit Obstacle", "Obstacle hit Shell"}));
    }
}

TEST(Collisions, IgnoredLayerPairReportsNothing)
{
    struct Case
    {
        const char* what;
        int ignoreA, ignoreB; // -1: nothing ignored
        Lines want;
    };
    // The ball goes from x -3 to 5. Gate and Control both begin at x -0.5 and are entered in the
    // same step, so the list also fixes the order within a step. The Wall is solid but a kinematic
    // ball passes through it, and leaving it adds no line.
    const Case cases[] = {
        {"layers meet",
         -1,
         -1,
         {"Ball enter Gate", "Ball enter Control", "Ball exit Gate", "Ball hit Wall", "Ball exit Control"}},
        {"pair ignored", 10, 20, {"Ball enter Control", "Ball exit Control"}},
        {"pair ignored, named the other way round", 20, 10, {"Ball enter Control", "Ball exit Control"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PhysicsTestWorld w;
        if (c.ignoreA >= 0)
            w.Physics().layers.IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        SceneObject& ball = w.KinematicSphere("Ball", {-3, 0, 0}, 0.25f);
        ball.SetLayer(10);
        ball.Add<Mover>(glm::vec3(0.1f, 0, 0));
        w.StaticBox("Gate", {0, 0, 0}, {1, 1, 1}, true).SetLayer(20);
        w.StaticBox("Wall", {1.5f, 0, 0}, {0.5f, 1, 1}, false).SetLayer(20);
        w.StaticBox("Control", {1.5f, 0, 0}, {4, 1, 1}, true); // layer 0 meets everything
        w.headless.RunFrames(80);
        EXPECT_EQ(w.Of("Ball"), c.want);
    }
}

TEST(Collisions, LayerChangedAtRunTimeCountsFromTheNextStep)
{
    PhysicsTestWorld w;
    w.Physics().layers.IgnoreLayerCollision(12, 0);
    SceneObject& ball = w.KinematicSphere("Ball", {0, 0, 0}, 0.25f);
    w.StaticBox("Ground", {0, 0, 0}, {1, 1, 1}, true);
    w.headless.RunFrames(2);
    // Nothing moves in this test: the overlap stays, and the exit comes from the layer alone, now
    // paired with the ground's layer 0.
    ball.SetLayer(12);
    w.headless.RunFrames(2);
    ball.SetLayer(0);
    w.headless.RunFrames(2);
    EXPECT_EQ(w.Of("Ball"), (Lines{"Ball enter Ground", "Ball exit Ground", "Ball enter Ground"}));
}

namespace {
// A body to drop: the shape is added by the case.
struct DropCase
{
    const char* what;
    std::function<void(SceneObject&)> addShape;
    float restHeight; // of the body's origin above the ground's top (y 0.5)
};

std::vector<glm::vec3> CubeCorners()
{
    // The eight corners of a cube of side 1 round the origin, the same shape as the default box,
    // so both come to rest at the same height.
    std::vector<glm::vec3> v;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                v.push_back({x, y, z});
    return v;
}
} // namespace

TEST(Collisions, DynamicBodyFallsAndLandsOnStaticGround)
{
    const DropCase shapes[] = {
        {"sphere", [](SceneObject& o) { o.Add<engine::SphereCollider>(); }, 0.5f},
        {"box", [](SceneObject& o) { o.Add<BoxCollider>(); }, 0.5f},
        {"upright capsule",
         [](SceneObject& o) {
             // The height takes in the round ends: half of 1.5 is the rest height of 0.75.
             o.Add<engine::CapsuleCollider>(engine::CapsuleColliderDef{.radius = 0.25f, .height = 1.5f});
         },
         0.75f},
        {"convex mesh cube",
         [](SceneObject& o) {
             o.Add<engine::MeshCollider>(engine::MeshColliderDef{.vertices = CubeCorners(), .convex = true});
         },
         0.5f},
    };
    for (bool meshGround : {false, true})
        for (const DropCase& c : shapes)
        {
            SCOPED_TRACE(std::string(c.what) + (meshGround ? " on a triangle mesh" : " on a box"));
            PhysicsTestWorld w;
            SceneObject& ground = w.Object("Ground", {0, 0, 0});
            ground.tag = "Ground";
            // Both grounds have their top at y 0.5. The mesh is two triangles wound so that their
            // normals point up, towards the falling body.
            if (meshGround)
                ground.Add<engine::MeshCollider>(engine::MeshColliderDef{
                    .vertices = {{-3, 0.5f, -3}, {-3, 0.5f, 3}, {3, 0.5f, 3}, {3, 0.5f, -3}},
                    .indices = {0, 1, 2, 0, 2, 3}});
            else
                ground.Add<BoxCollider>(engine::BoxColliderDef{.size = {6, 1, 6}});
            SceneObject& body = w.Object("Body", {0, 3, 0});
            c.addShape(body);
            // Rotation is frozen so the shape stays upright; a capsule that tipped over would rest
            // at another height.
            RigidBody& rb = body.Add<RigidBody>(RigidBodyDef{.freezeRotation = true});

            w.headless.RunFrames(30);
            // 3 - 1.226 = 1.774, still clear of the ground for all the shapes. Stepping at 1/60 s
            // differs from the formula by up to about 0.04, which the bound takes in.
            EXPECT_NEAR(body.transform.Position().y, 3.0f - 0.5f * 9.81f * 0.25f, 0.06f)
                << "free fall for 0.5 s";
            w.headless.RunFrames(150);
            EXPECT_NEAR(body.transform.Position().y, 0.5f + c.restHeight, 0.03f) << "rests on the ground";
            EXPECT_LT(glm::length(rb.Velocity()), 0.05f);

            ContactLog& bodyLog = *body.Get<ContactLog>();
            ASSERT_EQ(bodyLog.hits.size(), 1u) << "one landing, however long it rests";
            EXPECT_EQ(bodyLog.hits[0].tag, "Ground");
            // A collider without a RigidBody leaves the pointer null, so it has to be checked
            // before use; the ground's own hit names the body.
            EXPECT_EQ(bodyLog.hits[0].rigidBody, nullptr);
            EXPECT_GT(bodyLog.hits[0].FirstContact().normal.y, 0.9f);
            // A fall of 2 m ends at about 6.3 m/s, the capsule's 1.75 m at 5.9.
            EXPECT_GT(bodyLog.hits[0].relativeVelocity.y, 4.0f) << "the ground comes up at the falling body";
            ContactLog& groundLog = *ground.Get<ContactLog>();
            ASSERT_EQ(groundLog.hits.size(), 1u);
            EXPECT_LT(groundLog.hits[0].FirstContact().normal.y, -0.9f);
            EXPECT_EQ(groundLog.hits[0].rigidBody, &rb);
        }
}

TEST(Collisions, ChildCollidersFormOneDynamicBody)
{
    PhysicsTestWorld w;
    SceneObject& ground = w.StaticBox("Ground", {0, 0, 0}, {6, 1, 6}, false);
    ground.tag = "Ground";
    SceneObject& crate = w.Object("Crate", {0, 4, 0});
    crate.tag = "Crate";
    crate.Add<RigidBody>(RigidBodyDef{.freezeRotation = true});
    SceneObject& leg = w.Object("Leg", {0, 3, 0}, &crate); // one below the root
    // The crate has no collider of its own: the leg, added after the body, becomes its shape.
    leg.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    w.headless.RunFrames(180);
    EXPECT_NEAR(crate.transform.Position().y, 0.5f + 0.25f + 1.0f, 0.03f) << "rests on the leg";
    EXPECT_NEAR(leg.transform.Position().y, 0.75f, 0.03f);
    // The ground hears of one contact, while on the other side both the collider's object and the
    // body's are told.
    EXPECT_EQ(w.log, (Lines{"Ground hit Leg", "Leg hit Ground", "Crate hit Ground"}));
    EXPECT_EQ(ground.Get<ContactLog>()->hits.at(0).object, &crate);
    EXPECT_EQ(ground.Get<ContactLog>()->hits.at(0).tag, "Crate");
}

TEST(Collisions, KinematicBodyPushesDynamicBodyAndKeepsItsOwnPath)
{
    PhysicsTestWorld w;
    w.Physics().gravity = glm::vec3(0.0f);
    SceneObject& pusher = w.Object("Pusher", {-2, 0, 0});
    pusher.Add<BoxCollider>();
    pusher.Add<RigidBody>(RigidBodyDef{.type = BodyType::Kinematic});
    pusher.Add<Mover>(glm::vec3(0.05f, 0, 0));
    SceneObject& crate = w.Object("Crate", {0, 0, 0});
    crate.Add<BoxCollider>();
    RigidBody& crateBody = crate.Add<RigidBody>();
    w.headless.RunFrames(60);
    // The cubes touch after 20 frames with the pusher at x -1; the other 40 push the crate about 2
    // m on, so 1 leaves ample room.
    EXPECT_GT(crate.transform.Position().x, 1.0f) << "shoved along";
    EXPECT_GT(crateBody.Velocity().x, 2.0f);
    EXPECT_NEAR(pusher.transform.Position().x, -2.0f + 0.05f * 60, 1e-4f) << "nothing slows a kinematic body";
}

TEST(Collisions, EachChildColliderOfABodyKeepsItsOwnLayer)
{
    PhysicsTestWorld w;
    w.Physics().layers.IgnoreLayerCollision(5, 0);
    w.StaticBox("Ground", {0, 0, 0}, {6, 1, 6}, false);
    SceneObject& crate = w.Object("Crate", {0, 4, 0});
    crate.Add<RigidBody>(RigidBodyDef{.freezeRotation = true});
    SceneObject& leg = w.Object("Leg", {0, 3, 0}, &crate);
    leg.SetLayer(5); // passes through the ground
    leg.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    SceneObject& seat = w.Object("Seat", {0, 4, 0}, &crate);
    seat.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    w.headless.RunFrames(180);
    // The leg, a metre lower, ends with its centre at -0.25, inside the ground; had it counted,
    // the crate would stand at 1.75.
    EXPECT_NEAR(crate.transform.Position().y, 0.5f + 0.25f, 0.03f) << "rests on the seat, the leg sunk in";
    EXPECT_EQ(w.log, (Lines{"Ground hit Seat", "Seat hit Ground", "Crate hit Ground"}));
}

TEST(Collisions, BodyLosingAChildColliderRestsOnTheOthers)
{
    PhysicsTestWorld w;
    w.StaticBox("Ground", {0, 0, 0}, {6, 1, 6}, false);
    SceneObject& crate = w.Object("Crate", {0, 4, 0});
    crate.Add<RigidBody>(RigidBodyDef{.freezeRotation = true});
    SceneObject& leg = w.Object("Leg", {0, 3, 0}, &crate);
    leg.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    SceneObject& seat = w.Object("Seat", {0, 4, 0}, &crate);
    seat.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    w.headless.RunFrames(180);
    ASSERT_NEAR(crate.transform.Position().y, 1.75f, 0.03f) << "standing on the leg";
    engine::Destroy(leg);
    w.headless.RunFrames(120);
    EXPECT_NEAR(crate.transform.Position().y, 0.75f, 0.03f) << "the leg gone, it sits on the seat";
    // Landing on the seat is a contact with a different collider, so it is reported anew.
    EXPECT_EQ(w.Of("Crate"), (Lines{"Crate hit Ground", "Crate hit Ground"}));
}

// More resting pairs than the contact pools hold at once: the rest come from the heap and behave the same.
TEST(Collisions, ACrowdOfBodiesBeyondThePoolsAllLandAndReportTheirContacts)
{
    PhysicsTestWorld w;
    SceneObject& ground = w.Object("Ground", {0, 0, 0});
    ground.tag = "Ground";
    ground.Add<BoxCollider>(engine::BoxColliderDef{.size = {200, 1, 200}});
    std::vector<SceneObject*> bodies;
    for (int i = 0; i < 600; ++i)
    {
        // Thirty columns and twenty rows 2 m apart: the unit cubes keep 1 m between them and touch
        // nothing but the ground, which makes 600 pairs.
        SceneObject& o = w.Object("Body", {static_cast<float>(i % 30) * 2.0f - 30.0f, 1.5f,
                                           static_cast<float>(i / 30) * 2.0f - 20.0f});
        o.Add<BoxCollider>();
        o.Add<RigidBody>(RigidBodyDef{.freezeRotation = true});
        bodies.push_back(&o);
    }
    w.headless.RunFrames(90);
    for (SceneObject* o : bodies)
    {
        ASSERT_NEAR(o->transform.Position().y, 1.0f, 0.03f) << "rests on the ground";
        // All share the name "Body", so each one's own log is counted, not the world's lines.
        ASSERT_EQ(o->Get<ContactLog>()->hits.size(), 1u);
    }
}
