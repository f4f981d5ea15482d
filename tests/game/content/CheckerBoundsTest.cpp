#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include <glm/geometric.hpp>

#include "game/content/CourseFile.h"
#include "game/content/CourseReach.h"
#include "game/content/CourseRoute.h"
#include "game/content/Courses.h"
#include "game/shell/Settings.h"

using content::CourseKind;
using StandardAssets::Settings;

namespace {

// The race's lateral bound for the length of a test; the wide environment sets another one.
class LateralBoundNow
{
public:
    explicit LateralBoundNow(int bound) : saved(Settings::maxLeftRight) { Settings::maxLeftRight = bound; }
    ~LateralBoundNow() { Settings::maxLeftRight = saved; }
    LateralBoundNow(const LateralBoundNow&) = delete;
    LateralBoundNow& operator=(const LateralBoundNow&) = delete;

private:
    int saved;
};

// Ground under the start points, a course end off to the right at x = 10..12, one deck.
const std::string endOnRight = R"({"name": "Right", "objects": [
    {"kind": "ground", "position": [0, -1, 10], "size": [20, 2, 40]},
    {"kind": "end", "position": [11, 0.5, 94], "size": [2, 5, 48]},
    {"kind": "endUp", "position": [0, -1.6, 88], "size": [32, 2, 44]}]})";

std::string ParsedAs(const content::CourseResult& r)
{
    const content::LoadError* e = std::get_if<content::LoadError>(&r);
    return e ? e->message : "(accepted)";
}

} // namespace

// The course checks and the bot's way work with the bound the race draws within now, not a copy of it:
// with a wider bound the same course end lies within reach, and the messages name the bound in force.
TEST(CourseChecks, FollowTheRacesLateralBound)
{
    struct Case
    {
        int bound;
        std::string parsed;    // what reading the file says
        bool reachable;        // the bot finds a way into the end
        std::string spanFault; // what the finish check says of the built-in course's end (24 wide)
    };
    const Case cases[] = {
        {9, "R.json: objects[1]: the course end lies beyond x = -9..9, where the player cannot draw", false,
         ""},
        {14, "(accepted)", true,
         "the course end must span x = -14..14 unturned, so every drawing enters it head on"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("bound " + std::to_string(c.bound));
        LateralBoundNow bound(c.bound);
        EXPECT_EQ(content::DrawReach(), static_cast<float>(c.bound));
        EXPECT_EQ(ParsedAs(content::ParseCourse(endOnRight, "R.json")), c.parsed);

        content::Course right = content::FallbackCourse();
        for (content::CourseObject& o : right.objects)
            if (o.kind == CourseKind::End)
            {
                o.position.x = 11.0f;
                o.size.x = 2.0f;
            }
        EXPECT_EQ(content::MinimumInk(right) >= 0.0f, c.reachable);
        EXPECT_EQ(content::DrawingWay(right).points.empty(), !c.reachable);
        if (!c.reachable)
        {
            const std::vector<std::string> problems = content::CheckFinish(right, 2);
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(problems.back(),
                      "the course end cannot be reached by drawing within |x| <= 9 before z = 100");
        }

        const std::vector<std::string> fallback = content::CheckFinish(content::FallbackCourse(), 2);
        if (c.spanFault.empty())
            EXPECT_EQ(fallback, std::vector<std::string>{});
        else
        {
            ASSERT_FALSE(fallback.empty());
            EXPECT_EQ(fallback[0], c.spanFault);
        }
    }
}

namespace {
// The race's spacing of committed road points for the length of a test.
class CommitSpacingNow
{
public:
    explicit CommitSpacingNow(float spacing) : saved(Settings::drawDistance)
    {
        Settings::drawDistance = spacing;
    }
    ~CommitSpacingNow() { Settings::drawDistance = saved; }
    CommitSpacingNow(const CommitSpacingNow&) = delete;
    CommitSpacingNow& operator=(const CommitSpacingNow&) = delete;

private:
    float saved;
};
} // namespace

// Ink is paid per committed point, and the ramp commits its points as the race does: both follow the
// race's spacing of road points.
TEST(CourseChecks, FollowTheRacesSpacingOfRoadPoints)
{
    const content::Course course = content::FallbackCourse();
    const float inkAtOne = content::MinimumInk(course);
    ASSERT_GT(inkAtOne, 2.0f);
    for (float spacing : {1.0f, 2.0f})
    {
        SCOPED_TRACE("spacing " + std::to_string(spacing));
        CommitSpacingNow now(spacing);
        EXPECT_NEAR(content::MinimumInk(course) - 2.0f, (inkAtOne - 2.0f) / spacing, 1e-3f);
        const content::Launch launch =
            content::RampLaunch({0.0f, content::playerDrawHeight, 72.0f}, {0, 0, 1}, 30, 2);
        ASSERT_GE(launch.ramp.size(), 3u);
        for (size_t i = 2; i < launch.ramp.size(); ++i)
        {
            const float apart = glm::distance(launch.ramp[i - 1], launch.ramp[i]);
            EXPECT_GE(apart, spacing);
            EXPECT_LT(apart, spacing + 0.5f);
        }
    }
}
