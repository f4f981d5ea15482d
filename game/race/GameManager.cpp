/*
 * Builds the race in one start pass (physics settings, racers, scenery, course) and afterwards
 * answers questions about it. Racers get their ids in spawn order, so index 0 in the lists is the
 * player. The race phase is not stored; it is worked out from the player's racer on each call. The
 * frame update only finishes what the start could not: it marks the course's obstacles again and
 * sends one start event when every car has its colour.
 */
#include "game/race/GameManager.h"

#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "game/race/DrawScript.h"
#include "game/race/FollowScript.h"
#include "game/race/PlaceScript.h"
#include "game/race/PlayerScript.h"
#include "game/race/RacePhysics.h"
#include "game/shell/Settings.h"
#include "game/shell/Values.h"

#include <string>

using StandardAssets::Settings;
using StandardAssets::Values;

void GameManager::OnStart()
{
    engine::PhysicsWorld& world = GetEngine().GetSystem<engine::PhysicsWorld>();
    RacePhysics::Apply(world.layers);
    world.gravity = {0.0f, -RacePhysics::gravity, 0.0f};
    SpawnPlayer();
    SpawnEnvironment();
    SpawnLevel();
    // PlaceAnzeige reads the place colours through this pointer, and its Show() cannot get past
    // the check while it is null.
    PlaceScript::scr = placeScript.Get();
}

void GameManager::OnDestroy()
{
    // A newer instance may already have put itself into scr when it was created; that one must
    // stay registered.
    if (scr == this)
        scr = nullptr;
}

// Needs the player's racer to exist, so it is usable only after SpawnPlayer().
RacePhase GameManager::Reached() const
{
    const PlayerScript& me = *playerMe;
    // Two flags share a name: reachedEnd on the racer belongs to the draw point, reachedEnd on its
    // car to the drive.
    if (!me.draw->IsEnd())
        return me.reachedEnd ? RacePhase::RunOut : RacePhase::Drawing;
    if (me.follow->reachedEnd)
        return RacePhase::Flying;
    // "GO!" lets every car move.
    return me.follow->CanMove() ? RacePhase::Racing : RacePhase::Countdown;
}

RacePhase GameManager::Phase() const
{
    return Values::levelCompleted.has_value() ? RacePhase::Ended : Reached();
}

bool GameManager::CheckColor(int32_t col)
{
    for (auto it = colors.begin(); it != colors.end(); ++it)
        if (*it == col)
        {
            // Takes out one entry, so a colour id listed twice can be reserved by two cars. The
            // return must follow at once, because erase() invalidates the iterator.
            colors.erase(it);
            return true;
        }
    return false;
}

void GameManager::SpawnPlayer()
{
    playerCount = RacerCount(Values::currentLevel);
    engine::Scene& scene = GetEngine().scene;
    for (int id = 0; id < playerCount; ++id)
    {
        const int index = id == 0 ? 0 : GetEngine().random.Range(0, static_cast<int>(prefPlayer.size()));
        engine::SceneObject& root = scene.Instantiate(prefPlayer.at(index));
        PlayerScript* player = root.Get<PlayerScript>();
        player->Init(id);
        players.emplace_back(*player);
        // Kept in step with players: ReportStart() reads both lists with the same index.
        templateIds.push_back(index);
        if (id == 0)
            playerMe = *player;
    }
}

void GameManager::SpawnEnvironment()
{
    if (Settings::env < 0 || Settings::env >= static_cast<int>(env.size()))
        return; // no scenery for this environment in the scene data
    const std::vector<engine::Template>& set = env[Settings::env].prefEnv;
    if (set.empty())
        return;
    // Wrapped into 0..n-1 for any counter, so no index falls outside the set.
    const int64_t n = static_cast<int64_t>(set.size());
    // With three templates, level 7 gives 1, and level -1 gives (-1 + 3) % 3 = 2. The 64-bit type
    // keeps the sum from overflowing near the largest level number.
    GetEngine().scene.Instantiate(set[static_cast<size_t>((int64_t{Values::currentLevel} % n + n) % n)]);
}

void GameManager::SpawnLevel()
{
    // Courses repeat after the last one: level 11 takes course 12, level 12 takes course 1 again.
    courseNumber = CourseNumber(Values::currentLevel, lvlCount);
    const engine::Template* loaded =
        GetEngine().resources.Load("Levels/Level" + std::to_string(courseNumber));
    const engine::Template* chosen = testLevel ? &testLevel : loaded;
    if (!chosen || !*chosen)
        return; // no course: the level has nothing to drive on
    engine::SceneObject& root = GetEngine().scene.Instantiate(*chosen);
    course = root;
    RacePhysics::MarkObstacles(root);
}

void GameManager::OnUpdate()
{
    // Traffic is made by the obstacles' own set-up, a frame after the course: put it on its layer too.
    if (obstacleFrames < 2 && course)
    {
        RacePhysics::MarkObstacles(*course);
        ++obstacleFrames;
    }
    if (!reported)
        ReportStart();
}

void GameManager::ReportStart()
{
    std::string racers;
    for (size_t i = 0; i < players.size(); ++i)
    {
        // One car without a colour puts the whole report off to the next frame, where the text is
        // built afresh. Templates 0 and 2 with colours 3 and 5 give "0:3,2:5".
        const FollowScript* car = players[i] ? players[i]->follow.Get() : nullptr;
        if (!car || car->ColorId() < 0)
            return; // a car has not chosen its model yet
        racers += (i ? "," : "") + std::to_string(templateIds[i]) + ":" + std::to_string(car->ColorId());
    }
    reported = true;
    engine::EventLog::Emit("race_start", {{"level", Values::currentLevel},
                                          {"course", courseNumber},
                                          {"racers", playerCount},
                                          {"templates", racers}});
}
