/*
 * Plays whole races through the RaceFlow helpers and checks what the game did, from the grid and
 * the drawn road to driving, finishing and saving. The tests read live objects through the
 * GameManager and the road, and recorded event lines where a thing must have happened a certain
 * number of times. Drags turn into distance at about 0.04 units per pixel, so stroke lengths and
 * the z positions of the course pieces have to be read together. Frame counts assume 60 frames per
 * second.
 */
#include "RaceFlow.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/FillScript.h"
#include "game/race/PlaceScript.h"
#include "game/shell/DataSerializer.h"
#include "game/shell/SA.h"
#include "game/shell/SaveFile.h"
#include "game/shell/Values.h"

using StandardAssets::SA;
using StandardAssets::Values;

TEST_F(RaceFlow, RacerCountAndCourseFollowTheLevel)
{
    struct Case
    {
        int level;
        int racers;
        int course;
    };
    // The rules themselves are GameManagerRules'; here the scene really loads what they say.
    const Case cases[] = {{0, 2, 1}, {2, 4, 3}, {11, 4, 12}, {25, 2, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Also clears the recorded events, so the single race_start expected below belongs to this
        // case.
        Restart();
        Boot(c.level);
        const std::vector<std::string> start = Events("race_start");
        ASSERT_EQ(start.size(), 1u);
        // The comma after the number is part of the search: without it, course 1 would also match
        // a line that says 12.
        EXPECT_NE(start[0].find("\"racers\":" + std::to_string(c.racers) + ","), std::string::npos) << start[0];
        EXPECT_NE(start[0].find("\"course\":" + std::to_string(c.course) + ","), std::string::npos) << start[0];
        ASSERT_EQ(static_cast<int>(GameManager::scr->GetPlayers().size()), c.racers);
        // Index 0 is the player's own racer; other tests rely on this when they take index 1 as an
        // opponent.
        EXPECT_EQ(GameManager::scr->GetPlayers()[0].Get(), &Me());
        EXPECT_TRUE(Me().IsPlayer());
    }
}

TEST_F(RaceFlow, RacersStandAtTheirOwnHeightsInTheirOwnColours)
{
    Boot(2); // four racers
    const auto& players = GameManager::scr->GetPlayers();
    ASSERT_EQ(players.size(), 4u);
    const float heights[] = {0.12f, 0.112f, 0.113f, 0.114f};
    const float xs[] = {0.0f, -3.0f, 3.0f, -6.0f};
    // A set drops duplicates, so its size equals the number of racers only if their colour ids all
    // differ.
    std::set<int> colours;
    for (size_t i = 0; i < players.size(); ++i)
    {
        SCOPED_TRACE("racer " + std::to_string(i));
        const glm::vec3 at = players[i]->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.y, heights[i]);
        EXPECT_FLOAT_EQ(at.x, xs[i]);
        EXPECT_EQ(players[i]->IsPlayer(), i == 0);
        EXPECT_EQ(players[i]->objPfeil->ActiveSelf(), i == 0) << "the arrow marks the player only";
        colours.insert(players[i]->follow->ColorId());
    }
    EXPECT_EQ(colours.size(), 4u) << "no two cars share a colour";
}

TEST_F(RaceFlow, ARoadStartsWithTwoPointsOnItsStartAndTheFirstTwoUseInk)
{
    Boot(0);
    const DrawScript& road = MyRoad();
    ASSERT_EQ(road.PointCount(), 2);
    EXPECT_EQ(road.GetPoints()[0], road.GetPoints()[1]);
    EXPECT_EQ(road.spline->PointCount(), 2);
    // At set-up no ground has been reported yet, so both commits count as drawn in the air.
    EXPECT_FLOAT_EQ(road.Length(), 2.0f);
}

TEST_F(RaceFlow, AnOpponentsRoadRunsAHundredAndTwelveUnitsAndGoesStraightForASecond)
{
    Boot(0);
    const DrawScript& road = *GameManager::scr->GetPlayers()[1]->draw;
    const std::vector<glm::vec3>& points = road.GetPoints();
    // 112 units at 5 per commit make about 22 points after the start. The check also keeps front()
    // and back() below from being called on an empty list.
    ASSERT_GT(points.size(), 20u);
    const glm::vec3 start = points.front();
    // 1680 steps of 4/60 units: the draw point ends at z 112; commits are 5 apart, so the last within 5.
    EXPECT_NEAR(road.drawPoint->Position().z - start.z, 112.0f, 0.01f);
    EXPECT_GT(points.back().z - start.z, 107.0f);
    for (const glm::vec3& p : points)
    {
        EXPECT_FLOAT_EQ(p.y, start.y) << "an opponent's road stays at its start height";
        EXPECT_LE(std::abs(p.x), 9.0f);
        // At 4 units per second the first second covers 4 units of z, so the points up to there
        // must not have turned yet.
        if (p.z - start.z <= 4.0f)
        {
            EXPECT_FLOAT_EQ(p.x, start.x) << "straight for the first simulated second";
        }
    }
    // Starts at 2 because the first two points lie on the same spot, as set-up leaves them, and
    // their distance of 0 would fail. The small tolerance absorbs float rounding.
    for (size_t i = 2; i < points.size(); ++i)
        EXPECT_GE(glm::distance(points[i], points[i - 1]), 5.0f - 1e-4f);
    EXPECT_EQ(road.spline->PointCount(), road.PointCount());
}

TEST_F(RaceFlow, DrawingOverGroundIsFreeAndTheBarTurnsGreen)
{
    Boot(0);
    StartLevel();
    // Ground contact is not reported at set-up, so a few frames have to pass before `grounds` can
    // be expected to hold anything.
    Run(2);
    ASSERT_FALSE(Me().grounds.empty());
    EXPECT_TRUE(FillScript::scr->anim->GetBool("green"));
    Stroke({360, 100}, {360, 600}, 40); // 20 units forward, over the start ground
    EXPECT_GT(MyRoad().PointCount(), 15);
    // Still the 2 from set-up: over ten new commits have added nothing, since there was ground
    // under them.
    EXPECT_FLOAT_EQ(MyRoad().Length(), 2.0f);
    EXPECT_FALSE(MyRoad().drawPS->IsPlaying());

    // Holding the finger still: the draw point comes to rest, then nothing more is committed.
    headless->Press({360, 100});
    // The draw point trails the finger, so the road may still grow for a while after the stroke.
    // The count is taken once it has had a second to settle.
    Run(60);
    const int resting = MyRoad().PointCount();
    const glm::vec3 spot = DrawPoint();
    Run(30);
    EXPECT_EQ(MyRoad().PointCount(), resting);
    // The spline's last point is compared with the draw point, not with the last committed point,
    // which may lie a little behind it.
    EXPECT_EQ(MyRoad().spline->GetPoints().back().position, spot) << "the last control point rides on the draw point";

    // Into the gap: each commit costs ink and the bar's green goes out.
    headless->Move({360, 500});
    Run(60);
    EXPECT_TRUE(Me().grounds.empty());
    EXPECT_FALSE(FillScript::scr->anim->GetBool("green"));
    EXPECT_GT(MyRoad().Length(), 2.0f);
    EXPECT_TRUE(MyRoad().drawPS->IsPlaying());
    headless->Release({360, 500});
    Run(1);
}

TEST_F(RaceFlow, TheDrawPointStopsAtTheSideBoundsAndBackwardsDrawingIsAllowed)
{
    Boot(0);
    StartLevel();
    Stroke({360, 300}, {710, 500}, 30, 120);
    // The point may stop just short of the bound, hence the tolerance, but the next check lets it
    // go no further than 9.
    EXPECT_NEAR(DrawPoint().x, 9.0f, 1e-3f);
    EXPECT_LE(DrawPoint().x, 9.0f);
    Stroke({710, 500}, {10, 500}, 30, 120);
    EXPECT_NEAR(DrawPoint().x, -9.0f, 1e-3f);
    const float forward = DrawPoint().z;
    Stroke({360, 900}, {360, 700}, 20, 60); // dragging down draws backwards
    // 200 pixels down are about 8 units back; asking for more than 7 leaves room for the point not
    // quite arriving.
    EXPECT_LT(DrawPoint().z, forward - 7.0f);
    const std::vector<glm::vec3>& points = MyRoad().GetPoints();
    // Looks five points from the end, so the comparison stays within the part drawn backwards at
    // about one commit per unit.
    EXPECT_LT(points.back().z, points[points.size() - 5].z);
}

TEST_F(RaceFlow, PastZHundredTheFingerNoLongerMovesTheDrawPoint)
{
    // Ground under the whole road keeps ink out of the test, and an end at 150 keeps the run-out
    // from starting before z 100 is passed.
    Boot(0, TestCourse({{-8.0f, 300.0f}}, 150.0f)); // ground all the way, the end far off
    StartLevel();
    // A stroke of 1200 pixels is about 48 units, so three are enough to pass 100; the loop stops
    // as soon as the limit is reported.
    for (int i = 0; i < 3 && !MyRoad().MaxZPos(); ++i)
        Stroke({360, 50}, {360, 1250}, 60, 40);
    ASSERT_TRUE(MyRoad().MaxZPos());
    const glm::vec3 held = DrawPoint();
    EXPECT_GE(held.z, 100.0f);
    // The drag goes sideways as well as forward, so comparing the whole position shows that x is
    // held along with z.
    Stroke({360, 50}, {600, 1250}, 60, 40);
    EXPECT_EQ(DrawPoint(), held);
}

TEST_F(RaceFlow, InkRunsOutAtTheSeventyFirstPaidCommitAndTheLevelIsLost)
{
    Boot(1, TestCourse({}, 150.0f)); // nothing but air before the end; level 1 has no tutorial
    StartLevel();
    // Two strokes cover about 96 units, more than the ink lasts for and well short of the end at
    // 150. The loop stops once the game is over.
    for (int i = 0; i < 3 && SA::Hide::isGame; ++i)
        Stroke({360, 50}, {360, 1250}, 200, 20); // slowly: one commit per unit
    const std::vector<std::string> out = Events("ink_out");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find("\"reachedEnd\":false"), std::string::npos);
    // The two set-up commits already count 2, so 69 more paid commits bring the length to 71, and
    // the number of points is the same.
    EXPECT_FLOAT_EQ(MyRoad().Length(), 71.0f);
    EXPECT_EQ(MyRoad().PointCount(), 71);
    EXPECT_FALSE(FillScript::scr->CheckFill());
    EXPECT_FALSE(SA::Hide::isGame);
    // Must hold a value before the next line reads it, since dereferencing an empty optional is
    // undefined.
    ASSERT_TRUE(Values::levelCompleted.has_value());
    EXPECT_FALSE(*Values::levelCompleted);
    EXPECT_TRUE(Events("draw_done").empty()) << "no countdown for a road that never reached the end";
    EXPECT_FALSE(MyRoad().IsEnd());
    EXPECT_FLOAT_EQ(FillScript::scr->imgFill->fillAmount, 0.0f);
}

TEST_F(RaceFlow, TheTutorialShowsOnceInTheFirstLevelOnly)
{
    for (int level : {0, 1})
    {
        SCOPED_TRACE("level " + std::to_string(level));
        Restart();
        Boot(level);
        StartLevel();
        // Taken anew in each round, because Restart destroys the engine and the scene objects with
        // it.
        engine::SceneObject& tutorial = *GameManager::scr->objTutText;
        EXPECT_FALSE(tutorial.ActiveSelf());
        Stroke({360, 100}, {360, 500}, 30, 30); // to about z 16
        // Makes sure the stroke got far enough for the first level to show the text; otherwise a
        // hidden tutorial in level 1 would mean nothing.
        ASSERT_GE(DrawPoint().z, 15.0f);
        EXPECT_EQ(tutorial.ActiveSelf(), level == 0);
    }
}

TEST_F(RaceFlow, PastTheEndTheRoadRunsIntoARampAndTheCountdownStarts)
{
    Boot(0);
    StartLevel();
    // Spells out the strokes of DrawIntoTheEnd, so that the missing draw_done can be checked
    // before the last one.
    Stroke({360, 100}, {330, 1150}, 90);
    Stroke({360, 100}, {390, 1150}, 90);
    EXPECT_TRUE(Events("draw_done").empty());
    Stroke({360, 100}, {360, 700}, 60);
    ASSERT_TRUE(Me().reachedEnd);
    ASSERT_TRUE(headless->RunUntil([&] { return MyRoad().IsEnd(); }, 600));
    EXPECT_FALSE(Me().objPfeil->ActiveSelf());
    EXPECT_EQ(Events("draw_done").size(), 1u);
    const std::vector<std::string> out = Events("ink_out");
    ASSERT_EQ(out.size(), 1u);
    // The same event is recorded when the ink runs out short of the end; this field tells the two
    // cases apart.
    EXPECT_NE(out[0].find("\"reachedEnd\":true"), std::string::npos);
    EXPECT_TRUE(CountdownScript::scr->IsCountdown());
    EXPECT_FALSE(GameManager::scr->objTutText->ActiveSelf());

    // The run-out climbs from the draw point's height and never steeper than 45 degrees.
    const std::vector<glm::vec3>& points = MyRoad().GetPoints();
    size_t firstRamp = 0;
    while (firstRamp < points.size() && points[firstRamp].z < 72.0f)
        ++firstRamp;
    // Requires at least eleven points from z 72 on, so the slope loop below cannot pass by having
    // nothing to check.
    ASSERT_LT(firstRamp + 10, points.size());
    for (size_t i = firstRamp + 1; i < points.size(); ++i)
    {
        EXPECT_GE(points[i].y, points[i - 1].y);
        // Limits the rise between neighbours to their forward distance: 5 units ahead allow at
        // most 5 up.
        EXPECT_LE(points[i].y - points[i - 1].y, points[i].z - points[i - 1].z + 1e-4f);
    }
    EXPECT_GT(points.back().y, 5.0f);

    // The draw point rests from here on; a drag changes nothing.
    const glm::vec3 rest = DrawPoint();
    const int count = MyRoad().PointCount();
    Stroke({360, 100}, {360, 900}, 30);
    EXPECT_EQ(DrawPoint(), rest);
    EXPECT_EQ(MyRoad().PointCount(), count);
}

TEST_F(RaceFlow, OnlyANewPressDrivesAndTheCarCruisesAtTwelveAfterSixTenths)
{
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    headless->Press({360, 400}); // pressed during the countdown: the throttle is on at "GO!"
    Run(1);
    // Here `follow` says that the throttle is on; the speed stays 0 until the countdown is over.
    EXPECT_TRUE(MyCar().follow);
    headless->Release({360, 400});
    Run(1);
    EXPECT_FALSE(MyCar().follow);
    EXPECT_FLOAT_EQ(MyCar().speedNow, 0.0f) << "before GO! no car moves";
    RunUntilGo();
    Run(5);
    EXPECT_FLOAT_EQ(MyCar().speedNow, 0.0f);

    // Two racers: 2 × 10 units per second per second, so 12 comes after 36 frames.
    headless->Press({360, 400});
    // 20 units per second squared add 1/3 per frame: 35 frames give 11.67, and two more pass the
    // 36 needed and stop at 12.
    Run(35);
    EXPECT_LT(MyCar().speedNow, 12.0f);
    EXPECT_GT(MyCar().speedNow, 11.0f);
    Run(2);
    EXPECT_FLOAT_EQ(MyCar().speedNow, 12.0f);
    EXPECT_FLOAT_EQ(MyCar().GetSplineFollower()->followSpeed, 12.0f);
    headless->Release({360, 400});
    // Slowing from 12 at the same rate takes 36 frames, with one to spare.
    Run(37);
    EXPECT_FLOAT_EQ(MyCar().speedNow, 0.0f);

    // The opponent drives from GO! at its own cruise speed.
    const FollowScript& other = *GameManager::scr->GetPlayers()[1]->follow;
    EXPECT_TRUE(other.follow);
    EXPECT_FLOAT_EQ(other.speedNow, 10.0f);
}

// Four racers give 4 × 10 units per second squared, or 2/3 per frame. After 17 frames the speed is
// 11.33; 18 would reach 12, and the check comes after 19.
TEST_F(RaceFlow, WithFourRacersTheCarCruisesAfterThreeTenths)
{
    Boot(2);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    headless->Press({360, 400});
    Run(17);
    EXPECT_LT(MyCar().speedNow, 12.0f);
    Run(2);
    EXPECT_FLOAT_EQ(MyCar().speedNow, 12.0f);
    headless->Release({360, 400});
    Run(1);
}

TEST_F(RaceFlow, ALevelPlayedToTheEndIsWonSavedAndShowsTheFinalPlace)
{
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    EXPECT_TRUE(GameManager::scr->objPlaceAnzeige->ActiveSelf());
    headless->Press({360, 400});
    // This is the car's own flag, set while driving; DrawIntoTheEnd waited for the flag of the
    // same name on the player, which the road sets.
    ASSERT_TRUE(headless->RunUntil([&] { return MyCar().reachedEnd; }, 900));
    EXPECT_FALSE(GameManager::scr->objPlaceAnzeige->ActiveSelf());
    EXPECT_EQ(PlaceScript::scr->place, 1);
    EXPECT_EQ(PlaceScript::scr->txt->text, "1st");
    // Colours are indexed from 0, so first place uses entry 0.
    EXPECT_EQ(PlaceScript::scr->krone->color, PlaceScript::scr->placeColor[0]);

    // At its road's end the car flies on as a body, the camera steps with physics.
    ASSERT_TRUE(headless->RunUntil([&] { return !MyCar().GetSplineFollower()->Enabled(); }, 900));
    const engine::RigidBody& body = *MyCar().Object().Get<engine::RigidBody>();
    EXPECT_FALSE(body.IsKinematic());
    // A body that started from rest would fail this: the car has to take its driving speed along
    // when it leaves the spline.
    EXPECT_GT(glm::length(body.Velocity()), 10.0f);
    EXPECT_EQ(MyCar().Object().Layer(), 12);
    headless->Release({360, 400});

    ASSERT_TRUE(headless->RunUntil([&] { return Values::levelCompleted.has_value(); }, 1800));
    EXPECT_TRUE(*Values::levelCompleted);
    EXPECT_EQ(Events("endup").size(), 1u);
    // Runs on for over three seconds after the win, so a second touch of the platform would show
    // up as another event or a further level.
    Run(200);
    EXPECT_EQ(Values::currentLevel, 1);
    EXPECT_EQ(Events("endup").size(), 1u) << "later touches of the platform change nothing";
    // Reads the file back from disk, because the value in memory alone would not prove that
    // progress was saved.
    const StandardAssets::SaveFile::ReadResult file = StandardAssets::SaveFile::Read((dir.Path() / "data.dat").string());
    ASSERT_EQ(file.status, StandardAssets::SaveFile::Status::Read);
    const auto saved = StandardAssets::DataSerializer::Deserialize(file.bytes);
    // The result may hold something other than Data, and std::get would then throw.
    ASSERT_TRUE(std::holds_alternative<StandardAssets::Data>(saved));
    EXPECT_EQ(std::get<StandardAssets::Data>(saved).currentLevel, 1);
}
