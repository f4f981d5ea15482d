#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace StandardAssets {

/// The game-scene controller: opens the game screen when a level starts, shows the win or lose panel when
/// it ends, and reloads the scene when the player goes on.
class GameScript : public engine::Component
{
public:
    /// One edition's panels.
    struct Version
    {
        engine::Ref<engine::SceneObject> version; // the edition's part of the game screen
        engine::Ref<engine::SceneObject> winPanel;
        engine::Ref<engine::SceneObject> losePanel;
    };

    inline static GameScript* scr = nullptr; // this scene's instance; replaced on reload
    Version currentVersion;                  // replaced by the configured edition's at a start
    Version tavrol;
    Version pelsker;
    Version quimsel;
    Version ardune;
    engine::Event<bool> onPanel; // as the win (true) or lose (false) panel shows: the level's stinger

    void StartGame();
    /// Starts the end routine: after `delay` s of real time, the win or lose panel.
    void End(float delay);
    /// The end panels' buttons: fade out and load the game scene again.
    void Option();

protected:
    void OnCreate() override { scr = this; }
    void OnDestroy() override;

private:
    engine::Routine EndRoutine(float delay);
};

} // namespace StandardAssets
