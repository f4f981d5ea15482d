/*
 * Checks how CarScript moves a car along its lane, frame by frame. A helper builds a turned lane
 * parent with one car under it and starts the car with Init; the tests then read the car's local
 * position, since travel and wrap both work in the parent's space.
 */
#include "PropsFixture.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/race/CarScript.h"

using CarScriptTest = PropsFixture;

// A lane parent turned and moved like the traffic obstacle's, with one car on it.
struct Lane
{
    engine::SceneObject* parent = nullptr;
    CarScript* car = nullptr;
};

static Lane BuildLane(engine::Scene& scene, glm::vec3 carAt, float speed)
{
    Lane lane;
    lane.parent = &scene.Create("Lanes");
    lane.parent->transform.localPosition = {3.0f, 0.0f, 40.0f};
    lane.parent->transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    engine::SceneObject& car = scene.Create("TrafficCar", *lane.parent);
    car.transform.localPosition = carAt;
    car.transform.SetLocalEulerAngles({0.0f, -90.0f, 0.0f}); // its nose along the lane, as placed
    lane.car = &car.Add<CarScript>();
    lane.car->Init(speed);
    return lane;
}

TEST_F(CarScriptTest, DrivesAlongTheLaneParentsZWhateverItsOwnRotation)
{
    Lane lane = BuildLane(Scene(), {0.25f, 0.1f, -2.0f}, 1.2f);
    Run(60);
    const glm::vec3 at = lane.car->tr->localPosition;
    EXPECT_FLOAT_EQ(at.x, 0.25f);
    EXPECT_FLOAT_EQ(at.y, 0.1f);
    // 60 frames of 1/60 s at speed 1.2 add 1.2 to z, so -2 becomes -0.8. The respawn point keeps
    // the car's x and y and differs only in z.
    EXPECT_NEAR(at.z, -2.0f + 1.2f, 1e-4f);
    EXPECT_EQ(lane.car->respawnPos, glm::vec3(0.25f, 0.1f, -6.0f));
}

TEST_F(CarScriptTest, ReachingSixPutsTheCarBackToMinusSixInTheSameFrame)
{
    struct Case
    {
        const char* what;
        float startZ;
        float wantZ; // after one 1/60 s frame at speed 1.5 (0.025 a frame)
    };
    const Case cases[] = {
        {"still short of 6", 5.9f, 5.925f},
        {"lands exactly on 6: back at once", 5.975f, -6.0f},
        {"overshoot dropped", 5.99f, -6.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Lane lane = BuildLane(Scene(), {-0.25f, 0.05f, c.startZ}, 1.5f);
        Run(1);
        // 5.99 + 0.025 is 6.015, yet the car goes to -6 and not to -5.985; the tolerance is tight
        // enough to tell these apart.
        EXPECT_NEAR(lane.car->tr->localPosition.z, c.wantZ, 1e-4f);
        EXPECT_FLOAT_EQ(lane.car->tr->localPosition.x, -0.25f);
        EXPECT_FLOAT_EQ(lane.car->tr->localPosition.y, 0.05f);
    }
}

TEST_F(CarScriptTest, LoopsForeverFromMinusSixToSix)
{
    Lane lane = BuildLane(Scene(), {0.25f, 0.0f, 0.0f}, 1.0f);
    float lowest = 0.0f, highest = 0.0f;
    int wraps = 0;
    float last = 0.0f;
    for (int frame = 0; frame < 60 * 30; ++frame) // 30 s: two and a half laps of 12
    {
        Run(1);
        const float z = lane.car->tr->localPosition.z;
        // Travel only adds to z, so a smaller value means a jump back. From 0 at speed 1 that
        // happens after 6, 18 and 30 seconds, the last at the very end of the run.
        if (z < last)
            ++wraps;
        last = z;
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
    }
    EXPECT_EQ(wraps, 3);
    EXPECT_GE(lowest, -6.0f);
    EXPECT_LT(highest, 6.0f);
}
