#pragma once

#include <functional>
#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "game/content/CourseFile.h"

// Ways over a course's ground plan, from the player's start at (0, 0) to the course end, found on a grid
// of quarter units within the player's reach (|x| <= DrawReach(), z < maxDrawZ). Points are (x, z).
namespace content {

/// What one step of a way costs: its start and end point and its length.
using StepCost = std::function<float(glm::vec2 from, glm::vec2 to, float length)>;

struct Way
{
    std::vector<glm::vec2> points; ///< from the start to the first point inside the end; empty: none
    float cost = 0.0f;
};

/// The cheapest way by `cost` to a point at least `into` units inside the course end and at most
/// `aside` units from the end's middle line.
Way CheapestWay(const Course& course, const StepCost& cost, float into = 0.0f,
                float aside = std::numeric_limits<float>::infinity());

/// Whether (x, z) lies over a ground volume, `margin` units inside its edges.
bool OverGround(const Course& course, glm::vec2 p, float margin = 0.0f);

/// The way a careful player draws: the least ink, then keeping `margin` units inside the ground's edges
/// where it can (a drawing lags behind the finger and cuts corners), then the shortest; it ends `into`
/// units inside the course end, in the middle third of the end's width.
Way DrawingWay(const Course& course, float margin = 1.5f, float into = 3.0f);

} // namespace content
