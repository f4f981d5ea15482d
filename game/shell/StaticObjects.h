#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// Opens one of the game scene's three screen sets: menu, settings or game.
class StaticObjects : public engine::Component
{
public:
    inline static StaticObjects* scr = nullptr; // this scene's instance; replaced on reload

    void OpenSettings();
    void OpenMenu();
    void OpenGame();

protected:
    void OnCreate() override { scr = this; }
    void OnDestroy() override
    {
        if (scr == this)
            scr = nullptr;
    }

private:
    // The five canvases of CanvasChecker::scr, in the order game, menu, settings, level, coins.
    static void Set(bool game, bool menu, bool settings, bool level, bool coins);
};

} // namespace StandardAssets
