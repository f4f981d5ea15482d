#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

using engine::BodyType;
using engine::BoxCollider;
using engine::RigidBody;
using engine::RigidBodyDef;
using engine::SceneObject;

namespace {
// A car-sized step: 40 units per second is 0.67 units per 1/60 s step, more than the 0.3 box and the
// 0.1 slab together, so without a sweep the box is never seen overlapping the slab.
constexpr float speed = 40.0f;
constexpr float slabZ = 3.0f;

struct FastBox
{
    PhysicsTestWorld w;
    SceneObject& box;
    RigidBody& body;

    explicit FastBox(BodyType type) : box(w.Object("Box", {0, 0, 0})), body(AddBody(box, type)) {}

    static RigidBody& AddBody(SceneObject& o, BodyType type)
    {
        o.tag = "Player";
        o.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.3f, 0.3f, 0.3f}});
        RigidBody& rb = o.Add<RigidBody>(RigidBodyDef{.type = type, .useGravity = false});
        if (type == BodyType::Kinematic)
            o.Add<Mover>(glm::vec3(0, 0, speed / 60.0f)); // code moves it through its transform
        else
            rb.SetVelocity({0, 0, speed});
        return rb;
    }
    SceneObject& Slab(const char* tag, bool trigger)
    {
        SceneObject& slab = w.StaticBox(tag, {0, 0, slabZ}, {4, 4, 0.1f}, trigger);
        slab.tag = tag;
        return slab;
    }
};
} // namespace

TEST(FastBodies, NeverSkipAThinTriggerBetweenTwoSteps)
{
    for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic})
    {
        SCOPED_TRACE(type == BodyType::Dynamic ? "dynamic, launched" : "kinematic, moved by code");
        FastBox s(type);
        s.Slab("End", true);
        s.w.headless.RunFrames(12); // 8 units: well past the slab
        EXPECT_GT(s.box.transform.Position().z, slabZ + 1.0f) << "a trigger stops nothing";
        EXPECT_EQ(s.w.Of("Box"), (Lines{"Box enter End", "Box exit End"}));
        EXPECT_EQ(s.w.Of("End"), (Lines{"End enter Box", "End exit Box"}));
    }
}

TEST(FastBodies, HitAThinWallWithTheContactPointAndTag)
{
    for (BodyType type : {BodyType::Dynamic, BodyType::Kinematic})
    {
        SCOPED_TRACE(type == BodyType::Dynamic ? "dynamic, launched" : "kinematic, moved by code");
        FastBox s(type);
        SceneObject& wall = s.Slab("EndUp", false);
        s.w.headless.RunFrames(12);

        const ContactLog& log = *s.box.Get<ContactLog>();
        ASSERT_EQ(log.hits.size(), 1u);
        const engine::Collision& hit = log.hits[0];
        EXPECT_EQ(hit.tag, "EndUp");
        EXPECT_EQ(hit.object, &wall);
        const engine::ContactPoint& p = hit.FirstContact();
        EXPECT_NEAR(p.point.z, slabZ - 0.05f, 0.02f) << "on the wall's near face, in world space";
        EXPECT_LT(std::abs(p.point.x), 0.2f);
        EXPECT_LT(p.normal.z, -0.9f) << "from the wall towards the box";
        ASSERT_EQ(wall.Get<ContactLog>()->hits.size(), 1u);
        EXPECT_EQ(wall.Get<ContactLog>()->hits[0].tag, "Player");

        if (type == BodyType::Dynamic)
            EXPECT_LT(s.box.transform.Position().z, slabZ) << "stopped in front of the wall, not through it";
        else
            EXPECT_GT(s.box.transform.Position().z, slabZ) << "code moves a kinematic body where it says";
    }
}

TEST(FastBodies, SlowBodiesAndSlidingAlongTheGroundAreNotHeldBack)
{
    // A fast body sliding on a floor touches it all the way: the sweep must not stop it there.
    PhysicsTestWorld w;
    w.StaticBox("Floor", {0, -0.5f, 10}, {4, 1, 30}, false);
    SceneObject& box = w.Object("Box", {0, 0.15f, 0});
    box.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.3f, 0.3f, 0.3f}});
    RigidBody& body = box.Add<RigidBody>(RigidBodyDef{.useGravity = true, .freezeRotation = true});
    body.SetVelocity({0, 0, speed});
    w.headless.RunFrames(15);
    EXPECT_GT(box.transform.Position().z, 6.0f) << "slides on at nearly its speed (friction slows it)";
    EXPECT_NEAR(box.transform.Position().y, 0.15f, 0.02f);
}

TEST(FastBodies, PartTurnedKinematicAndPlacedStaysWithoutAJumpVelocity)
{
    // A crashed car's part flies off, then is put back into the model by code.
    PhysicsTestWorld w;
    SceneObject& car = w.Object("Car", {0, 1, 0});
    SceneObject& part = w.Object("Part", {0, 1, 0}, &car);
    part.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.3f, 0.3f, 0.3f}});
    RigidBody& body = part.Add<RigidBody>(RigidBodyDef{.type = BodyType::Kinematic});
    // A loose crate beside the spot the part is put back to: a jump velocity would fling it.
    SceneObject& crate = w.Object("Crate", {0.4f, 1, 0});
    crate.Add<BoxCollider>(engine::BoxColliderDef{.size = {0.3f, 0.3f, 0.3f}});
    crate.Add<RigidBody>(RigidBodyDef{.useGravity = false});
    w.headless.RunFrames(2);

    body.SetKinematic(false);
    body.SetVelocity({0, 4, 3});
    w.headless.RunFrames(30);
    ASSERT_GT(glm::length(part.transform.Position() - glm::vec3(0, 1, 0)), 1.5f) << "flew off";

    body.SetKinematic(true);
    part.transform.localPosition = {0.15f, 0, 0};
    w.headless.RunFrames(1);
    EXPECT_EQ(part.transform.Position(), glm::vec3(0.15f, 1, 0));
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f)) << "put back, not thrown back";
    w.headless.RunFrames(20);
    EXPECT_EQ(part.transform.Position(), glm::vec3(0.15f, 1, 0)) << "stays where it was put";
    EXPECT_LT(glm::length(crate.transform.Position() - glm::vec3(0.4f, 1, 0)), 0.2f)
        << "the crate is nudged at most, never thrown";
}

TEST(FastBodies, CarLaunchedInTheFrameItWasLastCarriedFliesFromThere)
{
    // The road's end: the follower moves the kinematic car, and in the same frame the car turns dynamic
    // and gets its launch velocity. It leaves from where it was carried to, at that velocity.
    PhysicsTestWorld w;
    SceneObject& car = w.Object("Car", {0, 2, 0});
    car.Add<BoxCollider>(engine::BoxColliderDef{.size = {1, 0.5f, 2}});
    RigidBody& body = car.Add<RigidBody>(RigidBodyDef{.type = BodyType::Kinematic, .useGravity = false});
    car.Add<Mover>(glm::vec3(0, 0, 0.2f));
    w.headless.RunFrames(5);
    car.Get<Mover>()->SetEnabled(false);
    car.transform.Translate({0, 0.1f, 0.2f}); // the last carry, up the ramp
    body.SetKinematic(false);
    body.SetVelocity({0, 3, speed});
    w.headless.RunFrames(60);
    EXPECT_NEAR(car.transform.Position().z, 1.2f + speed, 0.05f);
    EXPECT_NEAR(car.transform.Position().y, 2.1f + 3.0f, 0.05f);
    EXPECT_NEAR(body.Velocity().z, speed, 1e-3f);
}
