#pragma once

namespace engine {
class Scene;
}

namespace content {

/// Scene 1, the game scene: the shell (controller, menu, settings, game, level and coins screens, the tap
/// handler and the screen fade) and the race behind it.
void BuildScene1(engine::Scene& scene);

} // namespace content
