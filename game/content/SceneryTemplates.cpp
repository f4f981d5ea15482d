/*
 * Turns a fixed table of twelve moods into lists of scenery templates, one list for each course
 * width. A template here is a closure that remembers its mood and a half width; no mesh or object
 * is made until someone calls it with a scene. Each call then runs the shared scenery builder,
 * which seeds its random numbers from the mood, so the same template lays out the same land every
 * time. The table's order carries through to each list, so moving a row changes which scenery a
 * course index gets.
 */
#include "game/content/PropTemplates.h"

#include "game/content/SceneryParts.h"

namespace content {

namespace {

using engine::Color;
using scenery::Flora;
using scenery::Mood;

// One mood per course, in course order: the four kinds of land take turns, and each comes back in another
// season or time of day, so no two courses look alike.
const Mood moods[] = {
    {.name = "Meadow",
     .skyTop = {0.3f, 0.58f, 0.95f},
     .skyHorizon = {0.78f, 0.9f, 1.0f},
     .ground = {0.45f, 0.74f, 0.32f},
     .hillNear = {0.38f, 0.68f, 0.3f},
     .hillFar = {0.3f, 0.55f, 0.42f},
     .sun = {1.0f, 0.97f, 0.9f},
     .sunIntensity = 1.0f,
     .ambient = {0.5f, 0.56f, 0.64f},
     .flora = Flora::Meadow,
     .foliage = {0.36f, 0.72f, 0.25f},
     .seed = 11},
    {.name = "Desert",
     .skyTop = {0.38f, 0.58f, 0.9f},
     .skyHorizon = {1.0f, 0.84f, 0.64f},
     .ground = {0.94f, 0.75f, 0.48f},
     .hillNear = {0.88f, 0.5f, 0.3f},
     .hillFar = {0.8f, 0.45f, 0.36f},
     .sun = {1.0f, 0.88f, 0.7f},
     .sunIntensity = 1.05f,
     .ambient = {0.58f, 0.52f, 0.5f},
     .flora = Flora::Desert,
     .foliage = {0.3f, 0.62f, 0.3f},
     .seed = 23},
    {.name = "Winter",
     .skyTop = {0.42f, 0.5f, 0.86f},
     .skyHorizon = {0.96f, 0.8f, 0.88f},
     .ground = {0.9f, 0.94f, 1.0f},
     .hillNear = {0.82f, 0.88f, 0.97f},
     .hillFar = {0.66f, 0.72f, 0.9f},
     .sun = {1.0f, 0.86f, 0.82f},
     .sunIntensity = 0.9f,
     .ambient = {0.55f, 0.58f, 0.72f},
     .flora = Flora::Winter,
     .foliage = {0.14f, 0.4f, 0.36f},
     .seed = 37},
    {.name = "City",
     .skyTop = {0.36f, 0.24f, 0.6f},
     .skyHorizon = {1.0f, 0.62f, 0.42f},
     .ground = {0.4f, 0.42f, 0.5f},
     .hillNear = {0.5f, 0.4f, 0.6f},
     .hillFar = {0.45f, 0.35f, 0.58f},
     .sun = {1.0f, 0.78f, 0.6f},
     .sunIntensity = 1.0f,
     .ambient = {0.52f, 0.46f, 0.6f},
     .flora = Flora::City,
     .foliage = {0.35f, 0.7f, 0.35f},
     .seed = 41},
    {.name = "Autumn",
     .skyTop = {0.35f, 0.55f, 0.9f},
     .skyHorizon = {1.0f, 0.9f, 0.75f},
     .ground = {0.62f, 0.66f, 0.3f},
     .hillNear = {0.78f, 0.55f, 0.25f},
     .hillFar = {0.6f, 0.45f, 0.35f},
     .sun = {1.0f, 0.9f, 0.75f},
     .sunIntensity = 1.0f,
     .ambient = {0.56f, 0.52f, 0.5f},
     .flora = Flora::Meadow,
     .foliage = {0.95f, 0.55f, 0.18f},
     .seed = 53},
    {.name = "Canyon",
     .skyTop = {0.3f, 0.3f, 0.65f},
     .skyHorizon = {1.0f, 0.66f, 0.55f},
     .ground = {0.86f, 0.56f, 0.42f},
     .hillNear = {0.78f, 0.36f, 0.3f},
     .hillFar = {0.62f, 0.32f, 0.4f},
     .sun = {1.0f, 0.78f, 0.62f},
     .sunIntensity = 0.95f,
     .ambient = {0.55f, 0.45f, 0.55f},
     .flora = Flora::Desert,
     .foliage = {0.36f, 0.6f, 0.34f},
     .seed = 67},
    {.name = "Glacier",
     .skyTop = {0.25f, 0.55f, 0.95f},
     .skyHorizon = {0.85f, 0.93f, 1.0f},
     .ground = {0.94f, 0.97f, 1.0f},
     .hillNear = {0.85f, 0.92f, 1.0f},
     .hillFar = {0.7f, 0.8f, 0.95f},
     .sun = {1.0f, 1.0f, 0.97f},
     .sunIntensity = 1.05f,
     .ambient = {0.55f, 0.62f, 0.72f},
     .flora = Flora::Winter,
     .foliage = {0.16f, 0.44f, 0.4f},
     .seed = 71},
    {.name = "Downtown",
     .skyTop = {0.3f, 0.55f, 0.95f},
     .skyHorizon = {0.8f, 0.9f, 1.0f},
     .ground = {0.45f, 0.5f, 0.55f},
     .hillNear = {0.55f, 0.62f, 0.7f},
     .hillFar = {0.5f, 0.58f, 0.7f},
     .sun = {1.0f, 0.97f, 0.92f},
     .sunIntensity = 1.0f,
     .ambient = {0.5f, 0.55f, 0.62f},
     .flora = Flora::City,
     .foliage = {0.35f, 0.7f, 0.35f},
     .seed = 83},
    {.name = "Blossom",
     .skyTop = {0.45f, 0.62f, 0.98f},
     .skyHorizon = {0.98f, 0.88f, 0.95f},
     .ground = {0.55f, 0.82f, 0.42f},
     .hillNear = {0.5f, 0.78f, 0.45f},
     .hillFar = {0.55f, 0.6f, 0.7f},
     .sun = {1.0f, 0.95f, 0.95f},
     .sunIntensity = 1.0f,
     .ambient = {0.58f, 0.55f, 0.64f},
     .flora = Flora::Meadow,
     .foliage = {1.0f, 0.62f, 0.78f},
     .seed = 97},
    {.name = "Dunes",
     .skyTop = {0.5f, 0.6f, 0.92f},
     .skyHorizon = {1.0f, 0.78f, 0.7f},
     .ground = {0.98f, 0.85f, 0.6f},
     .hillNear = {0.96f, 0.72f, 0.45f},
     .hillFar = {0.85f, 0.62f, 0.5f},
     .sun = {1.0f, 0.85f, 0.72f},
     .sunIntensity = 1.0f,
     .ambient = {0.6f, 0.55f, 0.55f},
     .flora = Flora::Desert,
     .foliage = {0.42f, 0.62f, 0.3f},
     .seed = 101},
    {.name = "Twilight",
     .skyTop = {0.16f, 0.18f, 0.45f},
     .skyHorizon = {0.55f, 0.5f, 0.8f},
     .ground = {0.78f, 0.82f, 0.95f},
     .hillNear = {0.62f, 0.68f, 0.88f},
     .hillFar = {0.48f, 0.5f, 0.78f},
     .sun = {0.85f, 0.85f, 1.0f},
     .sunIntensity = 0.85f,
     .ambient = {0.45f, 0.48f, 0.68f},
     .flora = Flora::Winter,
     .foliage = {0.12f, 0.34f, 0.36f},
     .seed = 113},
    {.name = "Neon",
     .skyTop = {0.14f, 0.12f, 0.38f},
     .skyHorizon = {0.85f, 0.4f, 0.6f},
     .ground = {0.32f, 0.3f, 0.42f},
     .hillNear = {0.4f, 0.3f, 0.5f},
     .hillFar = {0.35f, 0.28f, 0.5f},
     .sun = {1.0f, 0.7f, 0.7f},
     .sunIntensity = 0.9f,
     .ambient = {0.48f, 0.42f, 0.6f},
     .flora = Flora::City,
     .foliage = {0.3f, 0.62f, 0.45f},
     .seed = 127},
};

// Wraps every mood in a template for one course width. The half width shifts the whole layout: the
// builder starts its nearest hills at halfWidth + 18, so at 27 for a half width of 9 and at 68 for
// 50. It also sets how many props stand in a row on the valley floor: 9 / 9 gives 1, and 50 / 9 is
// cut down to 5.
std::vector<engine::Template> Set(float halfWidth)
{
    std::vector<engine::Template> set;
    // The loop variable has to stay a reference. The closure captures it by reference and runs
    // long after this loop, which works because it then refers to the table entry itself, and the
    // table lives as long as the program. A copy made for each turn would be gone by the time the
    // template is called. The half width is a parameter that ends with this function, so it is
    // captured by value.
    for (const Mood& mood : moods)
        set.push_back([&mood, halfWidth](engine::Scene& scene) -> engine::SceneObject& {
            // The return type is spelled out above because a lambda's deduced type would drop the
            // reference and try to return the scene object by value.
            return scenery::Build(scene, mood, halfWidth);
        });
    return set;
}

} // namespace

// Both lists hold the same moods at the same indices, so a caller can switch between narrow and
// wide courses and keep the mood. The first is for roads within 9 units of the centre line, the
// second for roads within 50.
std::vector<std::vector<engine::Template>> EnvironmentSets()
{
    return {Set(9.0f), Set(50.0f)};
}

} // namespace content
