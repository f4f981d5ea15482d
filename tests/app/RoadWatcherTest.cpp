#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "app/RoadWatcher.h"

using app::RoadWatcher;

// A straight road along +z and a gate: a box sliding to and fro across it (3 units either way, once
// every two seconds), as the course's moving obstacles do.
namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr float gateZ = 25.5f;       // reached just as the box crosses the road, for a car holding on at 12
constexpr float seenBefore = 6.0f;   // s the gate is watched before the car sets off
const RoadWatcher::Box unitBox{glm::vec3(-0.5f), glm::vec3(0.5f)};

float GateX(float t)
{
    return 3.0f * std::sin(3.14159265f * t);
}

glm::mat4 GatePlace(float t)
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(GateX(t), 0.5f, gateZ));
}

// The car's body (2 units long, 1 wide, its place on the road at its middle) against the box.
bool Hits(float at, float t)
{
    return std::fabs(GateX(t)) < 1.0f && std::fabs(at - gateZ) < 1.5f;
}

struct Drove
{
    bool hit = false;
    float passedAfter = -1.0f; // s from setting off until the car's back is past the gate
};

// The car sets off at 12 units a second; `advised`: it follows the watcher's advice each frame, else it
// holds on all the way. `uneven`: frames of a 60th and a 40th of a second by turns, as a busy window has.
Drove Drive(bool advised, bool uneven = false)
{
    RoadWatcher watcher;
    float t = 0.0f;
    int frame = 0;
    auto length = [&] { return uneven && ++frame % 2 ? 1.0f / 40.0f : dt; };
    for (float step = dt; t < seenBefore; t += step, step = length())
    {
        watcher.BeginFrame(step);
        watcher.See(&unitBox, unitBox, GatePlace(t));
        watcher.EndFrame();
    }
    RoadWatcher::Car car;
    car.road = [](float d) { return glm::vec3(0.0f, 0.0f, d); };
    car.speed = 12.0f;
    Drove run;
    for (float elapsed = 0.0f, step = length(); elapsed < 8.0f; elapsed += step, t += step, step = length())
    {
        watcher.BeginFrame(step);
        watcher.See(&unitBox, unitBox, GatePlace(t));
        watcher.EndFrame();
        bool down = true;
        if (advised)
        {
            const std::optional<RoadWatcher::Plan> plan = watcher.Advise(car, step);
            down = !plan || !plan->Lifted(0.0f);
        }
        car.speed = down ? std::min(car.top, car.speed + RoadWatcher::brake * step)
                         : std::max(0.0f, car.speed - RoadWatcher::brake * step);
        car.at += car.speed * step;
        run.hit = run.hit || Hits(car.at, t + step);
        if (car.at > gateZ + 2.0f)
        {
            run.passedAfter = elapsed;
            break;
        }
    }
    return run;
}

} // namespace

TEST(RoadWatcher, ACarHoldingOnMeetsTheGateAndTheAdvisedOneWaitsItOut)
{
    EXPECT_TRUE(Drive(false).hit); // the case is a real one
    const Drove advised = Drive(true);
    EXPECT_FALSE(advised.hit);
    EXPECT_GT(advised.passedAfter, 0.0f);
    EXPECT_LT(advised.passedAfter, 4.5f); // a wait of about a crossing, not a standstill

    // Seen in frames of uneven length, the gate's round is still recalled by time.
    EXPECT_TRUE(Drive(false, true).hit);
    const Drove uneven = Drive(true, true);
    EXPECT_FALSE(uneven.hit);
    EXPECT_GT(uneven.passedAfter, 0.0f);
    EXPECT_LT(uneven.passedAfter, 4.5f);
}

TEST(RoadWatcher, AClearRoadIsDrivenAllTheWayAndANearGateIsNot)
{
    RoadWatcher watcher;
    RoadWatcher::Car car;
    car.road = [](float d) { return glm::vec3(0.0f, 0.0f, d); };
    car.speed = 12.0f;
    for (float t = 0.0f; t < seenBefore; t += dt)
    {
        watcher.BeginFrame(dt);
        watcher.See(&unitBox, unitBox, GatePlace(t));
        watcher.EndFrame();
    }
    car.at = -200.0f; // the gate far beyond what is looked at
    std::optional<RoadWatcher::Plan> plan = watcher.Advise(car, dt);
    ASSERT_TRUE(plan.has_value());
    EXPECT_FLOAT_EQ(plan->holdFor, RoadWatcher::lookAhead);
    EXPECT_FLOAT_EQ(plan->waitFor, 0.0f);

    // 12 units before it, a second before the box next crosses the road (at 7 s): on at full speed the
    // car meets it there, so some wait is planned.
    car.at = gateZ - 12.0f;
    RoadWatcher::Plan on{RoadWatcher::lookAhead, 0.0f};
    EXPECT_TRUE(watcher.Meets(car, dt, on));
    plan = watcher.Advise(car, dt);
    ASSERT_TRUE(plan.has_value());
    EXPECT_GT(plan->waitFor, 0.0f);
    EXPECT_FALSE(watcher.Meets(car, dt, *plan));
}

TEST(RoadWatcher, AStandingObstacleOnTheRoadCannotBeWaitedOutAndOneNotSeenIsForgotten)
{
    RoadWatcher watcher;
    const glm::mat4 onTheRoad = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.5f, 8.0f));
    for (int i = 0; i < 400; ++i)
    {
        watcher.BeginFrame(dt);
        watcher.See(&unitBox, unitBox, onTheRoad);
        watcher.EndFrame();
    }
    RoadWatcher::Car car;
    car.road = [](float d) { return glm::vec3(0.0f, 0.0f, d); };
    car.speed = 12.0f;
    // Stopping short of it would only put the meeting off: every way that drives on after a wait meets it.
    EXPECT_FALSE(watcher.Advise(car, dt).has_value());

    EXPECT_EQ(watcher.Watched(), 1u);
    watcher.BeginFrame(dt);
    watcher.EndFrame(); // a frame in which it was not seen: it went away
    EXPECT_EQ(watcher.Watched(), 0u);
    const std::optional<RoadWatcher::Plan> plan = watcher.Advise(car, dt);
    ASSERT_TRUE(plan.has_value());
    EXPECT_FLOAT_EQ(plan->waitFor, 0.0f);
}

TEST(RoadWatcher, WhatIsLeftOfAPlan)
{
    const RoadWatcher::Plan plan{1.0f, 0.5f};
    struct Case
    {
        float elapsed;
        float holdFor, waitFor;
        bool lifted, done;
    } cases[] = {
        {0.0f, 1.0f, 0.5f, false, false},
        {0.4f, 0.6f, 0.5f, false, false},
        {1.0f, 0.0f, 0.5f, true, false},
        {1.2f, 0.0f, 0.3f, true, false},
        {1.5f, 0.0f, 0.0f, false, true},
        {3.0f, 0.0f, 0.0f, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.elapsed);
        const RoadWatcher::Plan left = plan.After(c.elapsed);
        EXPECT_NEAR(left.holdFor, c.holdFor, 1e-5f);
        EXPECT_NEAR(left.waitFor, c.waitFor, 1e-5f);
        EXPECT_EQ(plan.Lifted(c.elapsed), c.lifted);
        EXPECT_EQ(plan.Done(c.elapsed), c.done);
    }
}
