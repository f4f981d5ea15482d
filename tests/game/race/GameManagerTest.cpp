/*
 * Checks the race rules that need no running race. The level and height rules are static functions
 * called without an engine, while the colour pool is tested on a bare GameManager whose list is
 * filled by hand.
 */
#include "RaceFixture.h"

#include "engine/scene/SceneObject.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"

// The table fits four racers when level % 3 is 2, and course level % 12 + 1. Level 25 gives 25 % 3
// = 1, so two racers, and 25 % 12 + 1 = course 2.
TEST(GameManagerRules, RacersAndCourseByLevelIndex)
{
    const struct
    {
        int level, racers, course;
    } cases[] = {{0, 2, 1}, {1, 2, 2}, {2, 4, 3}, {3, 2, 4}, {4, 2, 5}, {5, 4, 6}, {11, 4, 12}, {12, 2, 1}, {25, 2, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameManager::RacerCount(c.level), c.racers);
        EXPECT_EQ(GameManager::CourseNumber(c.level), c.course);
    }
}

TEST(GameManagerRules, StartHeightsPutThePlayersRoadHighest)
{
    EXPECT_FLOAT_EQ(PlayerScript::StartHeight(0), 0.12f);
    EXPECT_FLOAT_EQ(PlayerScript::StartHeight(1), 0.112f);
    EXPECT_FLOAT_EQ(PlayerScript::StartHeight(2), 0.113f);
    EXPECT_FLOAT_EQ(PlayerScript::StartHeight(3), 0.114f);
}

TEST_F(RaceFixture, CheckColorTakesTheFirstMatchingIdOutOfThePool)
{
    // Not started: only the pool is used, nothing is spawned.
    GameManager& gm = Scene().Create("GameManager").Add<GameManager>();
    gm.colors = {2, 5, 2};
    const struct
    {
        int asked;
        bool taken;
        std::vector<int32_t> left;
    } steps[] = {{2, true, {5, 2}}, {2, true, {5}}, {7, false, {5}}, {5, true, {}}, {5, false, {}}};
    // The steps share one pool, so their order matters. The first 2 must leave {5, 2} and not {2,
    // 5}, which shows that the front match goes; an absent id or an empty pool returns false and
    // changes nothing.
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.asked);
        EXPECT_EQ(gm.CheckColor(s.asked), s.taken);
        EXPECT_EQ(gm.colors, s.left);
    }
}
