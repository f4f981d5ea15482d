#pragma once

#include <functional>
#include <vector>

namespace content {

/// What the game scene's build makes that depends on nothing in a scene: the race interface's drawn
/// sprites, the race's sounds, the music and the engine's hum, in steps of a few milliseconds each. A
/// step that has run leaves its product in the cache the build takes it from, so the build finds it
/// made; a step left unrun costs nothing, as the build makes what is missing itself, the same way. The
/// browser runs them while the loading screen shows, one task each, so the hand-over to the game scene
/// is not one long task.
std::vector<std::function<void()>> GameSceneWarmup();

} // namespace content
