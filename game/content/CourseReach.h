#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/content/CourseFile.h"

// What the race rules make of a course's geometry, worked out without a race: how much ink the drawing
// needs at least, where the run-out ramp launches the player's car, and whether "EndUp" catches every
// such launch while the opponents never reach it. The course tests and --check-courses use it.
namespace content {

/// Ink the drawing uses at least before the draw point enters the course end: the two points the road
/// starts with plus one per unit drawn over no ground, on the cheapest way (|x| <= 9, z < 100).
/// Returns a negative value when the course end cannot be reached at all.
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

/// True when the car touches the course's "EndUp" boxes, still on the run-out ramp or in its flight
/// under gravity, before falling far below them. `where` gets the point of the hit.
bool Catches(const Course& course, const Launch& launch, glm::vec3* where = nullptr);

/// Every way the race can go wrong at the finish, one line each (empty when none): a launch over the
/// whole ink range that "EndUp" misses, or an opponent that can touch "EndUp".
std::vector<std::string> CheckFinish(const Course& course, int racers);

/// Draw heights of the racers above the ground.
constexpr float playerDrawHeight = 0.12f;
constexpr float opponentDrawHeight = 0.113f;
constexpr int inkCapacity = 70;

} // namespace content
