/*
 * Has the fonts registered first, then hands the engine the two builder functions under scene
 * indices 0 and 1.
 */
#include "game/content/ShellScenes.h"

#include "engine/scene/Engine.h"
#include "game/content/Scene0.h"
#include "game/content/Scene1.h"
#include "game/ui/Resources.h"

namespace content {

void RegisterShellScenes(engine::Engine& engine)
{
    StandardAssets::Resources::RegisterFonts();
    engine.scenes.Register(0, "Start", BuildScene0);
    engine.scenes.Register(1, "Game", BuildScene1);
}

} // namespace content
