#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/content/CourseFile.h"
#include "game/race/DrawScript.h"
#include "game/race/FillScript.h"
#include "game/race/FollowScript.h"
#include "game/race/PlayerScript.h"
#include "game/race/RacePhysics.h"
#include "game/shell/Settings.h"

// What the race rules make of a course's geometry, worked out without a race: how much ink the drawing
// needs at least, where the run-out ramp launches the player's car, and whether "EndUp" catches every
// such launch while the opponents never reach it. The course tests and --check-courses use it.
namespace content {

/// Ink the drawing uses at least before the draw point enters the course end: the two points the road
/// starts with plus one per unit drawn over no ground, on the cheapest way within the draw reach and
/// before maxDrawZ. Returns a negative value when the course end cannot be reached at all.
float MinimumInk(const Course& course);

/// One launch off the top of the run-out ramp.
struct Launch
{
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float rampLength = 0.0f;     ///< road length from the course end to the ramp top
    std::vector<glm::vec3> ramp; ///< the run-out road's committed points, from the entry to the top
};

/// The run-out ramp and launch for a draw point entering the course end at `entry` with `inkLeft` points
/// of ink left, coming in along `approach` (horizontal), in a race of `racers` cars.
Launch RampLaunch(glm::vec3 entry, glm::vec3 approach, int inkLeft, int racers);

/// How a launch ends: whether "EndUp" catches the car, already on the ramp (it climbs into the finish
/// instead of flying onto it) or in flight, after how long a flight, where, and whether a deck lies in
/// front of that point for the car to come to rest on.
struct Finish
{
    bool caught = false;
    bool onRamp = false;
    bool rests = false;
    float flight = 0.0f; ///< s in the air
    glm::vec3 where{0.0f};
};
Finish FlyOff(const Course& course, const Launch& launch);

/// True when the car touches the course's "EndUp" boxes, still on the run-out ramp or in its flight
/// under gravity, before falling far below them. `where` gets the point of the hit.
bool Catches(const Course& course, const Launch& launch, glm::vec3* where = nullptr);

/// Every way the race can go wrong at the finish, one line each (empty when none): a launch over the
/// whole ink range that "EndUp" misses, that climbs into it on the ramp or that finds nothing to come to
/// rest on, or "EndUp" in the racers' way.
std::vector<std::string> CheckFinish(const Course& course, int racers);

// The race's own numbers the checks work with, taken from where the race defines them.
/// Draw heights of the racers above the ground (the player's, and the lowest opponent's).
constexpr float playerDrawHeight = PlayerScript::playerHeight;
constexpr float opponentDrawHeight = PlayerScript::StartHeight(2);
constexpr int inkCapacity = static_cast<int>(FillScript::inkCapacity);
/// A car's box and how high its middle rides above its road.
constexpr glm::vec3 carSize = FollowScript::bodySize;
constexpr float carAboveRoad = FollowScript::bodyAboveRoad;
constexpr float rampSpeed = DrawScript::rampSpeed;
constexpr float gravity = RacePhysics::gravity;
/// The player's draw point can no longer be moved at or beyond this z.
constexpr float maxDrawZ = DrawScript::maxZ;
/// The player's draw point stays within |x| <= this: the race's lateral bound as it stands now. In the
/// header, so the course reader stands alone (its fuzz target links nothing of the race).
inline float DrawReach()
{
    return static_cast<float>(StandardAssets::Settings::maxLeftRight);
}
/// The race's frame time, its cars' cruise speed and their opponents' roads' end (z), as the race
/// works them out now.
float FrameTime();
float CruiseSpeed();
float OpponentRoadEndZ();
/// How far a car at cruise speed rolls after letting go of its throttle, in a race of `racers`.
float StoppingDistance(int racers);

} // namespace content
