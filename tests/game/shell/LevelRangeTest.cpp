#include "ShellFixture.h"

#include <variant>

#include "game/race/GameManager.h"
#include "game/shell/DataSerializer.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

using StandardAssets::Data;
using StandardAssets::DataSerializer;
using StandardAssets::SA;
using StandardAssets::Values;

class LevelRange : public ShellFixture
{
protected:
    int32_t SavedLevel() const
    {
        auto read = DataSerializer::Deserialize(SaveBytes());
        return std::holds_alternative<Data>(read) ? std::get<Data>(read).currentLevel : -12345;
    }
};

// The last level that can be won is counted and saved; a win at the top of the counter is not, with a
// warning, and the counter stays where it was instead of turning negative.
TEST_F(LevelRange, AWinAtTheTopOfTheCounterIsNotCountedAndNothingOverflows)
{
    Values::currentLevel = Values::maxStartLevel;
    SA::AddLevel();
    EXPECT_EQ(Values::currentLevel, INT32_MAX);
    EXPECT_EQ(SavedLevel(), INT32_MAX);
    EXPECT_EQ(Warnings(), 0);

    SA::AddLevel();
    EXPECT_EQ(Values::currentLevel, INT32_MAX);
    EXPECT_EQ(SavedLevel(), INT32_MAX);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(SA::GetLevelText(), "LEVEL 2147483647");
}

// The race's uses of the counter are defined over its whole range: racers, course and the rule of
// every third level carry on as from 0.
TEST_F(LevelRange, RacersAndCourseFollowTheRuleUpToTheTop)
{
    struct Case
    {
        int32_t level;
        int racers;
        int course;
    } cases[] = {
        {0, 2, 1},
        {2, 4, 3},
        {INT32_MAX - 2, 4, 6}, // 2147483646 is a multiple of 3; 2147483645 % 12 = 5
        {INT32_MAX - 1, 2, 7}, // 2147483646 % 12 = 6
        {INT32_MAX, 2, 8},     // 2147483647 % 12 = 7; 2147483648 is no multiple of 3 (and no int32)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameManager::CourseNumber(c.level), c.course);
        EXPECT_EQ(GameManager::RacerCount(c.level), c.racers);
    }
}

// A save whose counter is negative starts at 0 and keeps its other values; --level outside the range
// (only a test can set one) is not used.
TEST_F(LevelRange, ANegativeSavedCounterStartsAgainAtZeroAndKeepsTheRest)
{
    WriteSave(DataSerializer::Serialize({true, -7, false, true, false}));
    SA::Hide::Load();
    EXPECT_EQ(Values::currentLevel, 0);
    EXPECT_TRUE(Values::privacyPolicyAccepted);
    EXPECT_FALSE(Values::soundOn);
    EXPECT_TRUE(Values::hapticOn);
    EXPECT_FALSE(Values::firstStart);
    EXPECT_EQ(Warnings(), 1);

    SA::Hide::startLevel = INT32_MAX;
    SA::Hide::Load();
    EXPECT_EQ(Values::currentLevel, 0);
    EXPECT_EQ(Warnings(), 3);
}
