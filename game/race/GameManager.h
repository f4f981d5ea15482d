#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Need.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
class PostProcessVolume;
class SceneObject;
class Transform;
} // namespace engine

class PlaceScript;
class PlayerScript;

/// Where the player's race stands. The first five follow each other in this order; Ended follows
/// whichever one the race was in once the level has its outcome.
enum class RacePhase
{
    Drawing,   ///< the player draws (the level may not have started yet)
    RunOut,    ///< the draw point is in the course end; the road runs on into the ramp by itself
    Countdown, ///< the drawing is done; "3", "2", "1" run
    Racing,    ///< "GO!" has passed; the cars drive
    Flying,    ///< the player's car has crossed the course end: up the ramp and off it
    Ended,     ///< the level is won or lost
};

/// Builds the race before the game scene's first frame (racers, scenery, course) and is the race's
/// registry afterwards: everyone reaches the racers and the race-wide scene references through scr.
class GameManager : public engine::Component
{
public:
    /// One environment set: the scenery templates, one of which a level uses.
    struct Env
    {
        std::vector<engine::Template> prefEnv;
    };

    using Materials = std::vector<std::shared_ptr<engine::Material>>;

    inline static GameManager* scr = nullptr;
    /// The race's registry for a hook of `asker`: without one it is reported missing (once) and the hook
    /// ends there.
    static GameManager& Of(const engine::Component& asker)
    {
        return engine::Must(asker, scr, "GameManager::scr");
    }
    engine::Ref<engine::Transform> trStartPoints;          // child i is racer i's start point (four or more)
    engine::Template testLevel;                            // set: used as the course of every level
    engine::Ref<engine::PostProcessVolume> processProfile; // held for the scene's post-processing
    engine::Ref<engine::PostProcessVolume> blur;           // the volume whose motion blur the scene uses
    Materials matToon;            // road side material per car model of set 0 (by child index): slot 1
    Materials matToon2;           // road top material, likewise: slot 0
    std::vector<int32_t> intToon; // colour id of each car model, by child index (read for every set)
    Materials matReal;
    Materials matReal2;
    std::vector<int32_t> intReal; // colour ids of set 1; the car set-up reads intToon instead
    Materials matFred;
    Materials matFred2;
    engine::Ref<engine::SceneObject> objTutText;      // tutorial text of the first level
    engine::Ref<PlaceScript> placeScript;             // the finishing order
    engine::Ref<engine::SceneObject> objPlaceAnzeige; // the live position display
    std::vector<int32_t> colors;                      // colour ids still free in this race
    std::vector<engine::Template> prefPlayer;         // racer templates; entry 0 is the player's
    std::vector<Env> env;                             // environment sets, chosen by Settings::env

    /// The player's racer, as a checked reference: following it when the race has none throws
    /// MissingReference, which ends the hook and is logged with the hook and the object.
    const engine::Ref<PlayerScript>& GetPlayerMe() const { return playerMe; }
    /// Where the player's race stands now; Ended once the level has its outcome.
    RacePhase Phase() const;
    /// How far the player's race has come, whether or not the level still runs: Phase() without Ended.
    RacePhase Reached() const;
    const std::vector<engine::Ref<PlayerScript>>& GetPlayers() const { return players; }
    /// Reserves colour id `col` for a car: true (and taken out of the pool) when it was still free.
    bool CheckColor(int32_t col);

    /// Racers in the level with index `level`: four in every third level, else two.
    static int RacerCount(int32_t level) { return (int64_t{level} + 1) % 3 == 0 ? 4 : 2; }
    /// Number (1..12) of the course of level index `level`.
    static int CourseNumber(int32_t level, int32_t courses = 12)
    {
        return static_cast<int>((int64_t{level} % courses + courses) % courses) +
               1; // 1..courses for any level
    }

    int PlayerCount() const { return playerCount; }
    int CourseNumber() const { return courseNumber; }
    engine::SceneObject* Course() const { return course.Get(); }

protected:
    void OnCreate() override { scr = this; }
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SpawnPlayer();
    void SpawnEnvironment();
    void SpawnLevel();
    void ReportStart(); // once every car has chosen its model

    int32_t lvlCount = 12; // course resources
    int playerCount = 0;
    engine::Ref<PlayerScript> playerMe;
    std::vector<engine::Ref<PlayerScript>> players;
    std::vector<int> templateIds; // template index of each racer, for the event log
    int courseNumber = 0;
    engine::Ref<engine::SceneObject> course;
    bool reported = false;
    int obstacleFrames = 0; // frames in which the course's obstacles are put on their layer
};
