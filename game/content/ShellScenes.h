#pragma once

namespace engine {
class Engine;
}

namespace content {

/// Scene 0 (start-up and loading screen) and scene 1 (the game scene with its screens).
void RegisterShellScenes(engine::Engine& engine);

} // namespace content
