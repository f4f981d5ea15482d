#include "RaceFlow.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/CourseReach.h"
#include "game/race/FillScript.h"

// The course checker reasons with the race's numbers: here they are measured in a real race and held
// against what the checker uses, so a change on either side shows.
class RaceNumbers : public RaceFlow
{
};

TEST_F(RaceNumbers, TheCheckersNumbersAreTheRacesOwn)
{
    // Stopping distance: an opponent at cruise speed lets go of its throttle, with two racers and four.
    for (int level : {1, 2})
    {
        const int racers = level == 2 ? 4 : 2;
        SCOPED_TRACE(std::to_string(racers) + " racers");
        Restart();
        Boot(level);
        DrawIntoTheEnd();
        RunUntilGo();
        FollowScript& other = *GameManager::scr->GetPlayers()[1]->follow;
        ASSERT_TRUE(headless->RunUntil([&] { return other.speedNow >= content::CruiseSpeed(); }, 120));
        Run(5);
        const float from = other.GetSplineFollower()->GetDistance();
        other.follow = false;
        ASSERT_TRUE(headless->RunUntil([&] { return other.speedNow == 0.0f; }, 120));
        Run(1);
        EXPECT_NEAR(other.GetSplineFollower()->GetDistance() - from, content::StoppingDistance(racers), 0.25f);
        // Less than a car's length and the 0.6 units the courses' standing stop volumes had: they held cars.
        EXPECT_LT(content::StoppingDistance(racers), content::carSize.z + 0.6f);

        // The opponents' roads end where the checker says.
        for (size_t i = 1; i < GameManager::scr->GetPlayers().size(); ++i)
        {
            const std::vector<glm::vec3>& road = GameManager::scr->GetPlayers()[i]->draw->GetPoints();
            EXPECT_NEAR(road.back().z, content::OpponentRoadEndZ(), 5.0f);
            EXPECT_LE(road.back().z, content::OpponentRoadEndZ() + 0.01f);
        }
    }

    // The car's box, the race's gravity and the ink.
    const engine::BoxCollider* body = MyCar().Object().Get<engine::BoxCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->size, content::carSize);
    EXPECT_EQ(body->center.y, content::carAboveRoad);
    EXPECT_EQ(Engine().GetSystem<engine::PhysicsWorld>().gravity, glm::vec3(0.0f, -content::gravity, 0.0f));
    EXPECT_EQ(static_cast<float>(content::inkCapacity), FillScript::inkCapacity);
    EXPECT_FLOAT_EQ(content::playerDrawHeight,
                    Me().GetTransform().Position().y - GameManager::scr->trStartPoints->GetChild(0).Position().y);
}

// The run-out ramp the checker predicts for a drawing is the ramp the race draws.
TEST_F(RaceNumbers, TheCheckersRampIsTheRampTheRaceDraws)
{
    Boot(1);
    StartLevel();
    glm::vec3 entry{0.0f};
    int inkLeft = 0;
    for (int i = 0; i < 3 && !Me().reachedEnd; ++i)
    {
        headless->Press({360, 100});
        for (int f = 1; f <= 90 && !Me().reachedEnd; ++f)
        {
            headless->Move({360.0f, 100.0f + 1050.0f * static_cast<float>(f) / 90.0f});
            Run(1);
        }
        entry = DrawPoint();
        inkLeft = static_cast<int>(FillScript::inkCapacity - MyRoad().Length());
        headless->Release({360, 1150});
        Run(10);
    }
    ASSERT_TRUE(Me().reachedEnd);
    ASSERT_TRUE(headless->RunUntil([&] { return MyRoad().IsEnd(); }, 900));
    const glm::vec3 top = MyRoad().GetPoints().back();
    const content::Launch predicted = content::RampLaunch(entry, {0, 0, 1}, inkLeft, 2);
    EXPECT_NEAR(predicted.position.z, top.z, 1.5f);
    EXPECT_NEAR(predicted.position.y, top.y, 1.5f);
}

// The checker's start points, under which every course must have ground, are where the race puts its racers.
TEST_F(RaceNumbers, TheCheckersStartPointsAreTheRaces)
{
    Boot(2); // four racers
    const engine::Transform& points = *GameManager::scr->trStartPoints;
    ASSERT_GE(points.ChildCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE("racer " + std::to_string(i));
        EXPECT_EQ(points.GetChild(i).Position(), glm::vec3(content::startX[i], 0.0f, 0.0f));
        const PlayerScript& racer = *GameManager::scr->GetPlayers()[static_cast<size_t>(i)];
        EXPECT_FLOAT_EQ(racer.GetTransform().Position().x, content::startX[i]);
    }
}
