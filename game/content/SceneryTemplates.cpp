#include "game/content/PropTemplates.h"

#include "game/content/SceneryParts.h"

namespace content {

namespace {

using engine::Color;
using scenery::Flora;
using scenery::Mood;

// Bright day, warm desert afternoon, snowy dusk, city at sunset: a new mood every course.
const Mood moods[] = {
    {"Meadow",
     {0.3f, 0.58f, 0.95f},
     {0.78f, 0.9f, 1.0f},
     {0.45f, 0.74f, 0.32f},
     {0.38f, 0.68f, 0.3f},
     {0.3f, 0.55f, 0.42f},
     {1.0f, 0.97f, 0.9f},
     1.0f,
     {0.5f, 0.56f, 0.64f},
     Flora::Meadow,
     11},
    {"Desert",
     {0.38f, 0.58f, 0.9f},
     {1.0f, 0.84f, 0.64f},
     {0.94f, 0.75f, 0.48f},
     {0.88f, 0.5f, 0.3f},
     {0.8f, 0.45f, 0.36f},
     {1.0f, 0.88f, 0.7f},
     1.05f,
     {0.58f, 0.52f, 0.5f},
     Flora::Desert,
     23},
    {"Winter",
     {0.42f, 0.5f, 0.86f},
     {0.96f, 0.8f, 0.88f},
     {0.9f, 0.94f, 1.0f},
     {0.82f, 0.88f, 0.97f},
     {0.66f, 0.72f, 0.9f},
     {1.0f, 0.86f, 0.82f},
     0.9f,
     {0.55f, 0.58f, 0.72f},
     Flora::Winter,
     37},
    {"City",
     {0.36f, 0.24f, 0.6f},
     {1.0f, 0.62f, 0.42f},
     {0.4f, 0.42f, 0.5f},
     {0.5f, 0.4f, 0.6f},
     {0.45f, 0.35f, 0.58f},
     {1.0f, 0.78f, 0.6f},
     1.0f,
     {0.52f, 0.46f, 0.6f},
     Flora::City,
     41},
};

std::vector<engine::Template> Set(float halfWidth)
{
    std::vector<engine::Template> set;
    for (const Mood& mood : moods)
        set.push_back([&mood, halfWidth](engine::Scene& scene) -> engine::SceneObject& {
            return scenery::Build(scene, mood, halfWidth);
        });
    return set;
}

} // namespace

std::vector<std::vector<engine::Template>> EnvironmentSets()
{
    return {Set(9.0f), Set(50.0f)};
}

} // namespace content
