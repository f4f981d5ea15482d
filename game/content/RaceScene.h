#pragma once

#include <functional>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace content {

struct RaceHud;

/// The race world of the game scene: the main camera with the chase camera, the sun, the start points,
/// the race set-up (racer templates, car colours and road materials, scenery sets), the finishing order
/// and the sound table. Returns the race set-up's object.
engine::SceneObject& BuildRaceWorld(engine::Scene& scene);

/// Puts the race's interface components on `hud` (ink bar, speed bar, countdown, feedback text, places)
/// and hands the race set-up (`raceWorld`, from BuildRaceWorld) its tutorial text, live place display and
/// finishing order.
/// Makes the race's sound table (synthesised clips, once in the process), a clip a step; BuildRaceWorld
/// takes it ready-made, or makes what is left.
std::vector<std::function<void()>> RaceSoundSteps();

void AttachRaceHud(engine::Scene& scene, engine::SceneObject& raceWorld, const RaceHud& hud);

} // namespace content
