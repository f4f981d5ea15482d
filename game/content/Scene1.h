#pragma once

namespace engine {
class Scene;
}

namespace content {

/// Scene 1, the game scene: the shell (controller, menu, settings, game, level and coins screens, the tap
/// handler and the screen fade) and the race area behind it.
void BuildScene1(engine::Scene& scene);

/// The race area until the race lands: a camera, a light, a ground plane and a few shapes.
void BuildPlaceholderRace(engine::Scene& scene);

} // namespace content
