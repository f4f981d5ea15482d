#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

// The racer template with its three car model sets, and the car colours and road materials that go
// with them.
namespace content {

/// Colours of the car models, one per colour id (and child index of every model set).
const std::vector<engine::Color>& CarColors();
/// Number of models in each set: one per colour, so four racers always find a free colour.
int CarModelsPerSet();

/// Road materials by car model: the top (slot 0) in the car's light tone, the sides (slot 1) darker.
std::vector<std::shared_ptr<engine::Material>> RoadTopMaterials();
std::vector<std::shared_ptr<engine::Material>> RoadSideMaterials();

/// Builds car model set `set` (0 toon, 1 sporty, 2 truck) under `parent`, every model inactive. Each model:
/// body, cabin, extras, four wheels, then the exhaust flame and the boost flame as its last two children.
void BuildCarModelSet(engine::Scene& scene, engine::SceneObject& parent, int set);

/// The racer: root (PlayerScript, animator with "drift", the body the draw point's trigger belongs to) >
/// Road (DrawScript) > DrawPoint, Spline; root > Car (FollowScript, follower, body) > model sets, shield,
/// effects, arrow; root > CameraRig > CameraTarget.
engine::SceneObject& BuildRacer(engine::Scene& scene);

} // namespace content
