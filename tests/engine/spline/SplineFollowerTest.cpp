/*
 * Drives a SplineFollower frame by frame along small splines and checks where its object stands,
 * how far it has gone and when onEndReached fires. FollowerFixture puts a follower on a spline
 * made by SplineFixture; the headless engine then advances with RunFrames, and the expected
 * distances count 60 frames to the second. Two tests also change a spline's points with a follower
 * already attached and rebuild it by hand.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "SplineFixture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineFollower.h"

namespace {

using engine::SplineComputer;
using engine::SplineFollower;

struct FollowerFixture : SplineFixture
{
    // Speed is in units per second along the curve; a negative one runs towards the start.
    SplineFollower& MakeFollower(SplineComputer& spline, float speed)
    {
        SplineFollower& follower = scene().Create("Car").Add<SplineFollower>();
        follower.spline = spline;
        follower.followSpeed = speed;
        return follower;
    }
    glm::vec3 Position(const SplineFollower& follower) { return follower.GetTransform().Position(); }
};

TEST(SplineFollower, CoversSpeedTimesTimeAlongTheCurveFacingTheWay)
{
    FollowerFixture f;
    SplineComputer& s = f.MakeSpline({{0, 0, 0}, {3, 0, 5}, {-3, 0, 10}, {0, 0, 15}});
    SplineFollower& car = f.MakeFollower(s, 3.0f);

    // Measure the path the object itself took, not the follower's own account of it.
    float travelled = 0.0f;
    // The first frame brings the car onto the spline and already moves it, so it is left out of
    // the measured path but counts in GetDistance: 119 frames against 120.
    f.headless.RunFrames(1);
    glm::vec3 last = f.Position(car);
    for (int frame = 1; frame < 120; ++frame)
    {
        f.headless.RunFrames(1);
        travelled += glm::length(f.Position(car) - last);
        last = f.Position(car);
    }
    // 119 frames make 5.95 units and 120 make 6. The tolerance is wider here because the sum of
    // straight steps comes out a little shorter than the curve.
    EXPECT_NEAR(travelled, 3.0f * 119 / 60, 0.02f);
    EXPECT_NEAR(car.GetDistance(), 3.0f * 120 / 60, 1e-3f);
    const engine::SplineSample here = s.EvaluateAtDistance(car.GetDistance());
    EXPECT_NEAR(glm::distance(f.Position(car), here.position), 0.0f, 1e-4f);
    // A dot product above 0.9999 means the two directions differ by less than one degree.
    EXPECT_GT(glm::dot(car.GetTransform().Forward(), here.forward), 0.9999f);
    EXPECT_GT(glm::dot(car.GetTransform().Up(), here.up), 0.9999f);
}

TEST(SplineFollower, RaisesEndReachedOnceAndStopsAtTheEnd)
{
    struct Case
    {
        const char* what;
        bool switchOffInHandler; // what the racer does: the car leaves its road under physics
    };
    const Case cases[] = {{"handler only listens", false}, {"handler switches the follower off", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FollowerFixture f;
        SplineComputer& s = f.MakeSpline({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}});
        SplineFollower& car = f.MakeFollower(s, 6.0f);
        std::vector<double> reached;
        glm::vec3 seenByHandler{-1.0f};
        // The handler may switch the follower off from within the follower's own event, so the
        // follower has to cope with being disabled at that point.
        car.onEndReached.AddListener([&](double percent) {
            reached.push_back(percent);
            seenByHandler = f.Position(car);
            if (c.switchOffInHandler)
                car.SetEnabled(false);
        });

        f.headless.RunFrames(39); // 6 units/s: 3.9 units in 39 frames
        EXPECT_TRUE(reached.empty());
        // Frame 40 brings the distance to 40 * 0.1 = 4 units, the full length of the spline.
        f.headless.RunFrames(1);
        ASSERT_EQ(reached.size(), 1u);
        EXPECT_EQ(reached[0], 1.0);
        EXPECT_NEAR(seenByHandler.z, 4.0f, 1e-4f); // it stands at the end when the handler runs

        if (c.switchOffInHandler)
            car.GetTransform().SetPosition({7, 7, 7}); // physics owns the car now: the follower keeps off
        // Time enough for 6 more units: neither the distance nor the number of events may grow.
        f.headless.RunFrames(60);
        EXPECT_EQ(reached.size(), 1u);
        EXPECT_NEAR(car.GetDistance(), 4.0f, 1e-5f);
        EXPECT_NEAR(f.Position(car).z, c.switchOffInHandler ? 7.0f : 4.0f, 1e-4f);
    }
}

TEST(SplineFollower, HeldItResumesWhereItStands)
{
    struct Case
    {
        const char* what;
        std::function<void(SplineFollower&, bool hold)> hold;
    };
    // Each entry holds and releases the car by another route. The last one leaves the car alone
    // and stops the clock of the current engine, so it must run while the fixture is alive.
    const Case cases[] = {
        {"follow switch", [](SplineFollower& car, bool h) { car.follow = !h; }},
        {"component disabled", [](SplineFollower& car, bool h) { car.SetEnabled(!h); }},
        {"time stopped",
         [](SplineFollower&, bool h) { engine::Engine::Current().time.timeScale = h ? 0.0f : 1.0f; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FollowerFixture f;
        SplineComputer& s = f.MakeSpline({{0, 0, 0}, {0, 0, 10}, {2, 0, 20}, {0, 0, 30}});
        SplineFollower& car = f.MakeFollower(s, 3.0f);
        f.headless.RunFrames(30);
        const glm::vec3 stood = f.Position(car);
        EXPECT_NEAR(car.GetDistance(), 1.5f, 1e-4f);

        c.hold(car, true);
        f.headless.RunFrames(30);
        // Compared exactly, since a held car may not drift at all; after the rebuild below a small
        // tolerance is allowed.
        EXPECT_EQ(f.Position(car), stood);

        // The road grows far ahead while the car stands: it stays where it is.
        s.SetPoint(4, engine::SplinePoint::At({0, 0, 40}));
        s.RebuildImmediate();
        f.headless.RunFrames(1);
        EXPECT_NEAR(glm::distance(f.Position(car), stood), 0.0f, 1e-4f);

        c.hold(car, false);
        f.headless.RunFrames(30);
        // 1.5 units before the hold and 1.5 after it: the time spent held is not caught up.
        EXPECT_NEAR(car.GetDistance(), 3.0f, 1e-4f);
    }
}

TEST(SplineFollower, WaitsForItsSplineThenStandsAtItsStart)
{
    FollowerFixture f;
    // In this mode the points set below have no effect on the car until RebuildImmediate is
    // called, however many frames run.
    SplineComputer& s = f.MakeSpline({}, engine::SplineUpdateMode::None);
    SplineFollower& car = f.MakeFollower(s, 0.0f);
    car.startPosition = 0.5;
    car.GetTransform().SetPosition({5, 5, 5});

    // An opponent's road is laid in one go and built once; until then the car is left alone.
    s.SetPoint(0, engine::SplinePoint::At({0, 0, 0}));
    s.SetPoint(1, engine::SplinePoint::At({0, 0, 8}));
    f.headless.RunFrames(3);
    EXPECT_FALSE(car.IsPlaced());
    EXPECT_EQ(f.Position(car), glm::vec3(5, 5, 5));

    // No frame runs between the rebuild and the checks, so the rebuild itself must place the car:
    // half of 8 units is z = 4.
    s.RebuildImmediate();
    EXPECT_TRUE(car.IsPlaced());
    EXPECT_NEAR(glm::distance(f.Position(car), glm::vec3(0, 0, 4)), 0.0f, 1e-5f);
    EXPECT_DOUBLE_EQ(car.GetPercent(), 0.5);
}

TEST(SplineFollower, BackwardsItFacesBackAndStopsAtTheStartWithoutAnEndEvent)
{
    FollowerFixture f;
    SplineComputer& s = f.MakeSpline({{0, 0, 0}, {0, 0, 2}});
    SplineFollower& car = f.MakeFollower(s, -6.0f);
    car.startPosition = 1.0;
    int reached = 0;
    car.onEndReached.AddListener([&](double) { ++reached; });
    // The 2 units take 20 frames at 6 units/s; the other 40 would carry the car past the start if
    // it were not stopped there.
    f.headless.RunFrames(60);
    EXPECT_EQ(car.GetDistance(), 0.0f);
    EXPECT_EQ(reached, 0);
    EXPECT_LT(car.GetTransform().Forward().z, -0.999f);
}

} // namespace
