/*
 * Checks a spline follower that shares its object with a rigid body: a kinematic car must set off
 * a trigger on its way, and a body let go at the road's end must keep its speed. Each test lays a
 * straight road along z and runs whole frames, so follower and physics act together. The results
 * are read from the car's transform and a log of entered volumes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SplineFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineFollower.h"

namespace {

// Notes the trigger volumes its object enters.
struct TriggerLog : engine::Component
{
    std::vector<std::string> entered;

protected:
    void OnTriggerEnter(engine::Collider& other) override { entered.push_back(other.Object().name); }
};

TEST(SplineFollowerBody, KinematicCarMeetsTriggersOnItsRoad)
{
    SplineFixture f;
    engine::SplineComputer& road = f.MakeSpline({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    engine::SceneObject& end = f.scene().Create("End");
    end.transform.SetPosition({0, 0, 6});
    // The car moves 10 / 60, about 0.17 units a frame, less than the depth of either box, so it
    // can't jump the volume between two frames.
    end.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = {4, 2, 1}, .isTrigger = true});

    engine::SceneObject& car = f.scene().Create("Car");
    car.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    car.Add<engine::RigidBody>(engine::RigidBodyDef{.type = engine::BodyType::Kinematic});
    TriggerLog& log = car.Add<TriggerLog>();
    engine::SplineFollower& follower = car.Add<engine::SplineFollower>();
    follower.spline = road;
    follower.followSpeed = 10.0f;

    f.headless.RunFrames(60); // 10 units a second: through z = 6 and on to z = 10
    // Comparing the whole list also catches a second entry into the same volume.
    EXPECT_EQ(log.entered, std::vector<std::string>{"End"});
    EXPECT_NEAR(car.transform.Position().z, 10.0f, 1e-3f);
}

TEST(SplineFollowerBody, DynamicBodyLeavesTheEndAtItsSpeed)
{
    // The racer switches the follower off at the end of the road; the body flies on the way it went.
    SplineFixture f;
    engine::SplineComputer& road = f.MakeSpline({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}});
    engine::SceneObject& car = f.scene().Create("Car");
    car.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    // With no gravity, the later position depends only on the speed the body kept.
    car.Add<engine::RigidBody>(engine::RigidBodyDef{.useGravity = false});
    engine::SplineFollower& follower = car.Add<engine::SplineFollower>();
    follower.spline = road;
    follower.followSpeed = 6.0f;
    follower.onEndReached.AddListener([&](double) { follower.SetEnabled(false); });

    f.headless.RunFrames(40); // arrives at z = 4 in the 40th frame
    EXPECT_FALSE(follower.Enabled());
    f.headless.RunFrames(30);
    // 30 frames are 0.5 s, so the body should be 3 units past the end, near z = 7; the tolerance
    // is one and a half frames of travel.
    EXPECT_NEAR(car.transform.Position().z, 4.0f + 6.0f * 0.5f, 0.15f);
    EXPECT_NEAR(car.transform.Position().x, 0.0f, 1e-3f);
}

} // namespace
