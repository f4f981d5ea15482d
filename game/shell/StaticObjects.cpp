/*
 * Switches five canvases between three fixed combinations. Each opener passes an on or off value
 * for all five, so the result does not depend on which screen was open before.
 */
#include "game/shell/StaticObjects.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/CanvasChecker.h"

namespace StandardAssets {

void StaticObjects::Set(bool game, bool menu, bool settings, bool level, bool coins)
{
    CanvasChecker* canvases = CanvasChecker::scr;
    // Without the finder no canvas can be reached, so the call leaves the screens as they are.
    if (!canvases)
    {
        engine::Log::Warning("StaticObjects", "no canvas finder in this scene");
        return;
    }
    auto set = [](const engine::Ref<engine::SceneObject>& canvas, bool on) {
        if (engine::SceneObject* o = canvas.Get()) // a screen the scene lacks is skipped
            o->SetActive(on);
    };
    set(canvases->game, game);
    set(canvases->menu, menu);
    set(canvases->settings, settings);
    set(canvases->level, level);
    set(canvases->coins, coins);
}

void StaticObjects::OpenSettings()
{
    Set(false, false, true, false, false);
}

void StaticObjects::OpenMenu()
{
    // Level and coins stay up here as in the game set.
    Set(false, true, false, true, true);
}

void StaticObjects::OpenGame()
{
    Set(true, false, false, true, true);
}

} // namespace StandardAssets
