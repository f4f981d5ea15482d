#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Color.h"

namespace engine {
class Mesh;
class Scene;
class SceneObject;
} // namespace engine

// The pieces of a scenery template: a sky dome, the land far below and beside the course, and the props
// on it, each merged into one mesh so a whole scenery costs three draw calls.
namespace content::scenery {

enum class Flora
{
    Meadow, // round trees, pines, bushes, rocks, a few farm houses
    Desert, // mesas, cacti, boulders
    Winter, // snowy pines, ice rocks
    City,   // blocks of houses and towers with windows
};

/// One colour mood and what stands in it.
struct Mood
{
    const char* name;
    engine::Color skyTop;
    engine::Color skyHorizon;
    engine::Color ground;
    engine::Color hillNear;
    engine::Color hillFar;
    engine::Color sun;
    float sunIntensity;
    engine::Color ambient;
    Flora flora;
    engine::Color foliage; // round trees, pines, cacti or the city's park bushes
    uint64_t seed;         // the layout: same seed, same scenery
};

/// The whole scenery for a course whose road stays within |x| <= halfWidth.
engine::SceneObject& Build(engine::Scene& scene, const Mood& mood, float halfWidth);

/// Where the land lies below the course's ground (y = 0).
constexpr float groundLevel = -8.0f;

} // namespace content::scenery
