#include "game/content/ShellScenes.h"

#include "engine/core/Engine.h"

namespace content {

// Placeholder until the shell's scenes land: two empty scenes so the loop has something to run.
void RegisterShellScenes(engine::Engine& engine)
{
    engine.scenes.Register(0, "Start", [](engine::Scene&) {});
    engine.scenes.Register(1, "Game", [](engine::Scene&) {});
}

} // namespace content
