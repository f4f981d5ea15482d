#include "RaceFlow.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/BuiltInCourse.h"
#include "game/content/PropTemplates.h"
#include "game/race/FeedbackScript.h"
#include "game/race/ItemScript.h"
#include "game/race/PlaceScript.h"
#include "game/race/RacePhysics.h"
#include "game/race/StopGuard.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

namespace {

// A box on the player's lane (x = 0) at `z`, tagged `tag`: solid, or a trigger volume.
engine::SceneObject& Block(engine::Scene& scene, engine::SceneObject& course, const char* tag, float z,
                           bool trigger = false, float halfWidth = 0.75f)
{
    engine::SceneObject& box = scene.Create(tag, course);
    box.tag = tag;
    box.transform.localPosition = {0.0f, 0.6f, z};
    box.transform.localScale = {halfWidth * 2.0f, 1.2f, 0.6f};
    box.Add<engine::BoxCollider>(engine::BoxColliderDef{.isTrigger = trigger});
    return box;
}

// Ground to the end, and on the player's lane in this order: a traffic car, a shield, two obstacles and
// a speed item.
engine::SceneObject& ContactCourse(engine::Scene& scene)
{
    engine::SceneObject& course = scene.Create("Course");
    content::CourseGround(scene, course, -8.0f, 72.0f, 12.0f);
    content::CourseEnd(scene, course, 72.0f, 122.0f, 14.0f);
    content::CourseEndUp(scene, course, 140.0f, 420.0f, 40.0f, -4.0f);
    Block(scene, course, "Car", 8.0f);
    scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Schild), &course)
        .transform.localPosition = {0.0f, 0.0f, 16.0f};
    Block(scene, course, "Obstacle", 26.0f);
    Block(scene, course, "Obstacle", 38.0f);
    scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Blitz), &course).transform.localPosition = {
        0.0f, 0.0f, 62.0f};
    return course;
}

std::string Field(const std::string& line, const std::string& key)
{
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size() + 3;
    const size_t to = line.find_first_of(",}", from);
    return line.substr(from, to - from);
}

} // namespace

class Contacts : public RaceFlow
{
protected:
    // Draws a straight road down the player's lane into the course end, then waits for "GO!".
    void DrawStraightAndGo()
    {
        StartLevel();
        for (int i = 0; i < 3 && !Me().reachedEnd; ++i)
            Stroke({360, 100}, {360, 1150}, 90);
        ASSERT_TRUE(Me().reachedEnd);
        ASSERT_TRUE(headless->RunUntil([&] { return MyRoad().IsEnd(); }, 900));
        RunUntilGo();
    }
    // Events of one racer.
    static std::vector<std::string> Of(const std::vector<std::string>& lines, int racer)
    {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (Field(l, "racer") == std::to_string(racer))
                out.push_back(l);
        return out;
    }
    std::vector<std::string> FeedbackTexts()
    {
        std::vector<std::string> out;
        for (const std::string& l : Events("feedback"))
            out.push_back(Field(l, "text"));
        return out;
    }
};

TEST_F(Contacts, TrafficShieldObstaclesCrashRespawnAndBoostAlongOneRun)
{
    Boot(1, ContactCourse);
    DrawStraightAndGo();
    FollowScript& car = MyCar();
    headless->Press({360, 400});

    // The traffic car: praise and a sound, the player's car drives on.
    ASSERT_TRUE(headless->RunUntil([&] { return !Events("feedback").empty(); }, 300));
    {
        const std::vector<std::string>& praise = FeedbackScript::Current()->str;
        const std::string said = FeedbackTexts()[0];
        EXPECT_NE(std::find(praise.begin(), praise.end(), said.substr(1, said.size() - 2)), praise.end())
            << said;
        EXPECT_NE(Events("feedback")[0].find("\"color\":\"Yellow\""), std::string::npos);
        EXPECT_FALSE(car.Dead());
    }

    // The shield: collected once, its item switched off.
    ASSERT_TRUE(headless->RunUntil([&] { return car.Schild(); }, 300));
    EXPECT_TRUE(car.objSchild->ActiveSelf());
    EXPECT_EQ(FeedbackTexts().back(), "\"SHIELD!\"");
    const std::vector<ItemScript*> items = Scene().FindObjectsOfType<ItemScript>(true);
    for (ItemScript* item : items)
        if (item->item == ItemScript::ItemType::Schild)
        {
            EXPECT_FALSE(item->Object().Get<engine::Collider>()->Enabled());
            EXPECT_FALSE(item->itemSchild->ActiveSelf());
            EXPECT_FALSE(item->objBubble->ActiveSelf());
        }

    // The first obstacle breaks the shield; the car drives on and the pieces stay behind.
    ASSERT_TRUE(headless->RunUntil([&] { return !car.Schild(); }, 300));
    EXPECT_FALSE(car.Dead());
    EXPECT_FALSE(car.objSchild->ActiveSelf());
    EXPECT_EQ(FeedbackTexts().back(), "\"SHIELD BROKEN!\"");
    EXPECT_EQ(car.objSchildBruch->transform.Parent(), nullptr);
    EXPECT_TRUE(car.objSchildBruch->ActiveSelf());

    // The second one crashes it: parts fly, the car stands where it was.
    ASSERT_TRUE(headless->RunUntil([&] { return car.Dead(); }, 300));
    EXPECT_EQ(FeedbackTexts().back(), "\"OH NO!\"");
    const glm::vec3 crashedAt = car.GetPosition();
    const int crashFrame = static_cast<int>(Engine().time.frameCount);
    ASSERT_FALSE(car.Parts().empty());
    for (const auto& part : car.Parts())
        EXPECT_FALSE(part->IsKinematic());
    Run(30);
    EXPECT_EQ(car.GetPosition(), crashedAt) << "the follower holds the crashed car";

    // 1.5 s after the crash it is back in one piece where it stood, blinking on layer 11 for 1.5 s.
    ASSERT_TRUE(headless->RunUntil([&] { return !car.Dead(); }, 200));
    EXPECT_NEAR(static_cast<int>(Engine().time.frameCount) - crashFrame, 90, 1);
    EXPECT_EQ(Of(Events("respawn"), 0).size(), 1u);
    EXPECT_EQ(car.Object().Layer(), 11);
    for (const auto& part : car.Parts())
        EXPECT_TRUE(part->IsKinematic());
    EXPECT_LT(glm::distance(car.GetPosition(), crashedAt), 0.5f);
    int toggles = 0;
    bool shown = car.carMesh->ActiveSelf();
    int blinkFrames = 0;
    while (car.Object().Layer() == 11 && blinkFrames < 200)
    {
        Run(1);
        ++blinkFrames;
        if (car.carMesh->ActiveSelf() != shown)
        {
            ++toggles;
            shown = !shown;
        }
    }
    EXPECT_NEAR(blinkFrames, 90, 1);
    EXPECT_GE(toggles, 10);
    EXPECT_EQ(car.Object().Layer(), 10);
    EXPECT_TRUE(car.carMesh->ActiveSelf());
    EXPECT_EQ(Of(Events("crash"), 0).size(), 1u) << "the blinking car passed through the obstacle";

    // The speed item: boost to 20, boost flame on, exhaust off.
    ASSERT_TRUE(headless->RunUntil([&] { return car.SpeedMode(); }, 400));
    EXPECT_EQ(FeedbackTexts().back(), "\"SPEED!\"");
    EXPECT_TRUE(car.PsNos()->IsPlaying());
    EXPECT_FALSE(car.PsFire()->IsPlaying());
    Run(10); // the course end is close: past it the speed is set back to 10
    EXPECT_GT(car.speedNow, 12.5f);
    headless->Release({360, 400});
    Run(1);
}

TEST_F(Contacts, ABoostEndsAtAHundredAndASecondItemStartsItOver)
{
    Boot(1, ContactCourse);
    DrawStraightAndGo();
    FollowScript& car = MyCar();
    headless->Press({360, 400});
    ASSERT_TRUE(headless->RunUntil([&] { return car.SpeedMode(); }, 1200));
    Run(60);
    const float halfway = car.ItemSpeed();
    EXPECT_GT(halfway, 20.0f);
    // A second speed item in the middle of the boost: it starts over from 0.
    ItemScript* spare = nullptr;
    for (ItemScript* item : Scene().FindObjectsOfType<ItemScript>(true))
        if (item->item == ItemScript::ItemType::Blitz)
            spare = item;
    ASSERT_NE(spare, nullptr);
    spare->Object().Get<engine::Collider>()->SetEnabled(true);
    spare->GetTransform().SetPosition(car.GetPosition() + car.GetTransform().Forward() * 3.0f);
    ASSERT_TRUE(headless->RunUntil([&] { return car.ItemSpeed() < halfway; }, 60));
    EXPECT_TRUE(car.SpeedMode());
    // 100 / (15 × 2) s of throttle: a little over 3.3 s, then the flames swap back.
    ASSERT_TRUE(headless->RunUntil([&] { return !car.SpeedMode(); }, 400));
    EXPECT_GE(car.ItemSpeed(), 100.0f);
    EXPECT_FALSE(car.PsNos()->IsPlaying());
    EXPECT_TRUE(car.PsFire()->IsPlaying());
    headless->Release({360, 400});
    Run(1);
}

TEST_F(Contacts, AnOpponentStopsInAStopVolumeAndDrivesOnWhenItLeaves)
{
    Boot(1);
    DrawStraightAndGo();
    FollowScript& other = *GameManager::scr->GetPlayers()[1]->follow;
    Run(60);
    ASSERT_GT(other.speedNow, 9.0f);
    // A stop volume drops onto the opponent's car (a moving one would carry it the same way).
    engine::SceneObject& stop = Scene().Create("Stop");
    stop.tag = "Stop";
    stop.transform.SetPosition(other.GetPosition() + glm::vec3(0.0f, 0.5f, 0.0f));
    stop.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = glm::vec3(4.0f), .isTrigger = true});
    Run(2);
    EXPECT_FALSE(other.follow);
    Run(90);
    EXPECT_FLOAT_EQ(other.speedNow, 0.0f);
    stop.transform.SetPosition({0.0f, -50.0f, 0.0f});
    Run(2);
    EXPECT_TRUE(other.follow);
    Run(90);
    EXPECT_FLOAT_EQ(other.speedNow, 10.0f);

    // The player's car ignores stop volumes.
    headless->Press({360, 400});
    Run(40);
    stop.transform.SetPosition(MyCar().GetPosition());
    Run(2);
    EXPECT_TRUE(MyCar().follow);
    headless->Release({360, 400});
    Run(1);
}

TEST_F(Contacts, TheFinishingOrderCountsEachRacerOnceAndEarlierOpponentsPushThePlaceUp)
{
    Boot(2); // four racers
    const auto& players = GameManager::scr->GetPlayers();
    PlaceScript& order = *PlaceScript::scr;
    order.AddPlace(*players[2]);
    order.AddPlace(*players[2]);
    EXPECT_EQ(order.place, 1);
    EXPECT_EQ(order.txt->text, "") << "an opponent's crossing shows nothing";
    order.AddPlace(*players[1]);
    order.AddPlace(Me());
    EXPECT_EQ(order.place, 3);
    EXPECT_EQ(order.txt->text, "3rd");
    EXPECT_EQ(order.krone->color, order.placeColor[2]);
    order.AddPlace(Me());
    order.AddPlace(*players[3]);
    EXPECT_EQ(order.place, 4);
    EXPECT_EQ(order.txt->text, "3rd") << "later crossings change nothing shown";
    EXPECT_EQ(order.krone->color, order.placeColor[2]);
}

TEST_F(Contacts, TheLivePlaceFollowsWorldZAndBouncesOnlyOnAChange)
{
    Boot(2);
    StartLevel(); // the game screen is shown
    const auto& players = GameManager::scr->GetPlayers();
    for (const auto& racer : players)
        racer->follow->GetSplineFollower()->SetEnabled(false); // the test places the cars itself
    Run(1);
    auto place = [&](float me, float a, float b, float c) {
        const float zs[] = {me, a, b, c};
        for (size_t i = 0; i < players.size(); ++i)
        {
            glm::vec3 p = players[i]->follow->GetPosition();
            p.z = zs[i];
            players[i]->follow->GetTransform().SetPosition(p);
        }
        Run(1);
    };
    engine::SceneObject& display = *GameManager::scr->objPlaceAnzeige;
    display.SetActive(true);
    engine::Text& text = *display.GetInChildren<engine::Text>(true);
    engine::Animator& anim = *display.Get<engine::Animator>();
    const std::vector<engine::Color>& colours = PlaceScript::scr->placeColor;

    struct Case
    {
        float me, a, b, c;
        const char* shown;
        int colour; // index into the place colours, -1 for white
    };
    const Case cases[] = {
        {10, 5, 5, 5, "1st", 0},     {10, 10, 10, 10, "1st", 0}, // equal z is not ahead
        {10, 20, 5, 5, "2nd", 1},    {10, 20, 30, 5, "3rd", 2},
        {10, 20, 30, 11, "4th", -1}, // the 4th place is white, not its table colour
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.shown);
        place(k.me, k.a, k.b, k.c);
        EXPECT_EQ(text.text, k.shown);
        EXPECT_EQ(text.color, k.colour < 0 ? engine::Color::White() : colours[static_cast<size_t>(k.colour)]);
    }
    // No change: "bounce" runs on; a change restarts it.
    Run(10);
    const float running = anim.GetNormalizedTime(0);
    place(10, 20, 30, 11);
    EXPECT_GT(anim.GetNormalizedTime(0), running);
    place(40, 20, 30, 11);
    EXPECT_EQ(text.text, "1st");
    EXPECT_LT(anim.GetNormalizedTime(0), running);
}

TEST_F(Contacts, OnlyTheFirstTouchOfEndUpEndsTheLevel)
{
    Boot(1);
    DrawStraightAndGo();
    headless->Press({360, 400});
    ASSERT_TRUE(headless->RunUntil([&] { return StandardAssets::Values::levelCompleted.has_value(); }, 3000));
    headless->Release({360, 400});
    EXPECT_TRUE(*StandardAssets::Values::levelCompleted);
    const std::vector<std::string> first = Events("level_end");
    Run(300); // the car bounces on the platform
    EXPECT_EQ(Events("level_end").size(), first.size());
    EXPECT_EQ(Events("endup").size(), 1u);
    EXPECT_EQ(StandardAssets::Values::currentLevel, 2);
    EXPECT_TRUE(Me().anim->IsInState(0, "drift"));
}

// Only the player's car wins: an opponent touching "EndUp" ends nothing and plays nothing, and the
// player's touch, even one before the course end, brings up a win panel that shows a place.
TEST_F(Contacts, OnlyThePlayersCarTouchingEndUpWinsAndTheWinShowsAPlace)
{
    Boot(1);
    DrawStraightAndGo();
    FollowScript& other = *GameManager::scr->GetPlayers()[1]->follow;
    Run(30);
    ASSERT_GT(other.speedNow, 4.0f);
    // A finishing box drops onto the opponent's road just ahead of its car.
    auto finishBox = [&](glm::vec3 at) -> engine::SceneObject& {
        engine::SceneObject& box = Scene().Create("EndUp");
        box.tag = "EndUp";
        box.transform.SetPosition(at);
        box.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = {3.0f, 2.0f, 1.0f}});
        return box;
    };
    engine::SceneObject& onTheirs = finishBox(other.GetPosition() + other.GetTransform().Forward() * 3.0f +
                                              glm::vec3(0.0f, 0.5f, 0.0f));
    Run(60);
    EXPECT_GT(other.GetPosition().z, onTheirs.transform.Position().z) << "the opponent drove through it";
    EXPECT_TRUE(Events("endup").empty());
    EXPECT_TRUE(Events("level_end").empty());
    EXPECT_FALSE(StandardAssets::Values::levelCompleted.has_value());
    EXPECT_FALSE(Me().anim->IsInState(0, "drift"));
    EXPECT_TRUE(StandardAssets::SA::Hide::isGame);
    onTheirs.transform.SetPosition({0.0f, -80.0f, 0.0f});

    // The player's car meets one on its road, long before the course end.
    ASSERT_FALSE(MyCar().reachedEnd);
    finishBox(MyCar().GetPosition() + glm::vec3(0.0f, 0.5f, 6.0f));
    headless->Press({360, 400});
    ASSERT_TRUE(headless->RunUntil([&] { return StandardAssets::Values::levelCompleted.has_value(); }, 120));
    headless->Release({360, 400});
    EXPECT_TRUE(*StandardAssets::Values::levelCompleted);
    EXPECT_EQ(Events("endup").size(), 1u);
    EXPECT_EQ(Field(Events("endup")[0], "racer"), "0");
    EXPECT_TRUE(Me().end) << "counted in the finishing order";
    EXPECT_EQ(PlaceScript::scr->txt->text, "1st");
    EXPECT_EQ(PlaceScript::scr->krone->color, PlaceScript::scr->placeColor[0]);
}

// The shield saves: the contact that breaks it is spent, and no part of that obstacle crashes the car,
// neither a second part touching in the same step nor parts it meets in the next frames or again a
// moment after it got clear. An obstacle met later crashes it as usual.
TEST_F(Contacts, AShieldBrokenOnAnObstacleLetsTheCarDriveOnThroughAllOfIt)
{
    struct Case
    {
        const char* what;
        std::vector<float> parts; // z of the obstacle's parts, relative to its first one
        bool crashes;             // whether a part of it crashes the car after the shield broke
    };
    const Case cases[] = {
        {"two parts touched in the same step", {0.0f, 0.0f}, false},
        {"parts touched in the next frames", {0.0f, 0.7f, 1.4f, 2.1f}, false},
        {"a part touched again just after the car got clear", {0.0f, 3.6f}, false},
        {"a part far behind it is a new contact", {0.0f, 14.0f}, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Restart();
        Boot(1, [parts = k.parts](engine::Scene& scene) -> engine::SceneObject& {
            engine::SceneObject& course = scene.Create("Course");
            content::CourseGround(scene, course, -8.0f, 72.0f, 12.0f);
            content::CourseEnd(scene, course, 72.0f, 122.0f, 14.0f);
            content::CourseEndUp(scene, course, 140.0f, 420.0f, 40.0f, -4.0f);
            scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Schild), &course)
                .transform.localPosition = {0.0f, 0.0f, 16.0f};
            // One obstacle of several solid parts moving as one body.
            engine::SceneObject& obstacle = scene.Create("Obstacle", course);
            obstacle.tag = "Obstacle";
            obstacle.transform.localPosition = {0.0f, 0.6f, 30.0f};
            obstacle.Add<engine::RigidBody>(
                engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .useGravity = false});
            for (float z : parts)
            {
                engine::SceneObject& part = scene.Create("Part", obstacle);
                part.transform.localPosition = {0.0f, 0.0f, z};
                part.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = {1.5f, 1.2f, 0.6f}});
            }
            return course;
        });
        DrawStraightAndGo();
        FollowScript& car = MyCar();
        headless->Press({360, 400});
        ASSERT_TRUE(headless->RunUntil([&] { return car.Schild(); }, 300));
        ASSERT_TRUE(headless->RunUntil([&] { return !car.Schild(); }, 300));
        EXPECT_NE(car.ShieldSpentOn(), nullptr);
        headless->RunUntil([&] { return car.Dead() || car.GetPosition().z > 50.0f; }, 400);
        headless->Release({360, 400});
        Run(1);
        EXPECT_EQ(Of(Events("shield_broken"), 0).size(), 1u);
        EXPECT_EQ(Of(Events("crash"), 0).size(), k.crashes ? 1u : 0u);
        EXPECT_EQ(car.Dead(), k.crashes);
        if (!k.crashes)
        {
            EXPECT_EQ(car.ShieldSpentOn(), nullptr) << "the spent contact ends once the car is clear";
        }
    }
}

// A stop volume riding with an obstacle's moving part: the opponent waits short of the part while it
// stands in its lane and drives on once the part has moved out of it; a part that never leaves the lane
// holds it no longer than StopGuard::holdAtMost, and the car then meets it.
TEST_F(Contacts, AnOpponentWaitsForAMovingPartAndDrivesOnOnceItHasMovedOn)
{
    Boot(1);
    DrawStraightAndGo();
    FollowScript& other = *GameManager::scr->GetPlayers()[1]->follow;
    Run(30);
    auto placePart = [&](float ahead) -> engine::SceneObject& {
        const glm::vec3 at = other.GetPosition();
        engine::SceneObject& part = Scene().Create("Part");
        part.tag = "Obstacle";
        part.SetLayer(RacePhysics::obstacles);
        part.transform.SetPosition({at.x, 0.5f, at.z + ahead});
        part.Add<engine::RigidBody>(engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .useGravity = false});
        part.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = {12.0f, 1.0f, 0.5f}});
        Scene().Create("StopGuard").Add<StopGuard>().part = part;
        return part;
    };
    engine::SceneObject& part = placePart(10.0f);
    const float partZ = part.transform.Position().z;
    ASSERT_TRUE(headless->RunUntil([&] { return other.StopsInside() > 0; }, 90));
    ASSERT_TRUE(headless->RunUntil([&] { return other.speedNow == 0.0f; }, 90));
    EXPECT_LT(other.GetPosition().z + FollowScript::bodySize.z * 0.5f, partZ - 0.25f) << "it stops short";
    Run(30);
    EXPECT_FLOAT_EQ(other.speedNow, 0.0f) << "it waits while the part stands in its lane";
    EXPECT_FALSE(other.Dead());

    // The part slides out of the lane: the volume goes with it.
    part.transform.SetPosition(part.transform.Position() + glm::vec3(30.0f, 0.0f, 0.0f));
    Run(3);
    EXPECT_EQ(other.StopsInside(), 0);
    EXPECT_TRUE(other.follow);
    ASSERT_TRUE(headless->RunUntil([&] { return other.GetPosition().z > partZ + 2.0f; }, 120));
    EXPECT_FALSE(other.Dead());

    // A part that never leaves the lane: after holdAtMost the car is let go and meets it.
    engine::SceneObject& stays = placePart(10.0f);
    ASSERT_TRUE(headless->RunUntil([&] { return other.StopsInside() > 0; }, 90));
    const int waitFrom = static_cast<int>(Engine().time.frameCount);
    ASSERT_TRUE(headless->RunUntil([&] { return other.follow; }, 300));
    EXPECT_LE((static_cast<int>(Engine().time.frameCount) - waitFrom) / 60.0f, StopGuard::holdAtMost + 0.2f);
    EXPECT_TRUE(headless->RunUntil([&] { return other.Dead(); }, 120))
        << "car at " << other.GetPosition().x << ", " << other.GetPosition().z << " speed " << other.speedNow
        << "; part at " << stays.transform.Position().x << ", " << stays.transform.Position().z;
}
