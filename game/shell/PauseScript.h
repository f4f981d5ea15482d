#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace StandardAssets {

/// The pause of a running level: Escape (a phone's back button) or the app losing focus opens the
/// edition's pause panel, and the level stands still behind it: game time stops (physics, timers,
/// animations, the countdown and the cars), and so does every sound. From the panel the player resumes,
/// plays the level again from its start, or goes back to the menu. Outside a running level it does
/// nothing; the menu's Escape stays with BackButton.
class PauseScript : public engine::Component
{
public:
    inline static PauseScript* scr = nullptr; // this scene's instance; replaced on reload
    /// The pause panel of each edition; the configured one opens.
    engine::Ref<engine::SceneObject> tavrol;
    engine::Ref<engine::SceneObject> quimsel;
    engine::Ref<engine::SceneObject> ardune;
    engine::Ref<engine::SceneObject> pelsker;

    /// Opens the panel and stops the level, when a level runs and nothing is open yet.
    void Open();
    /// Closes the panel; the level goes on where it stood.
    void Resume();
    /// Loads the level again and starts it at once, without the menu.
    void Restart();
    /// Loads the game scene again, which opens on the menu.
    void Menu();

    bool IsOpen() const { return open; }
    /// Whether game time and sound are held by a pause (also across the reload that leaves it).
    static bool Frozen() { return frozen; }
    /// A restart is waiting for the reloaded scene's first frame.
    static bool RestartPending() { return restartPending; }
    /// Clears the process-wide pause state (tests, a fresh start).
    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static void Freeze();
    static void Thaw();
    engine::SceneObject* Panel() const;
    void Leave(bool restart);

    bool open = false;
    bool leaving = false; // restart or menu chosen: the fade runs, the buttons do nothing more
    engine::Connection focus;
    int64_t startFrame = 0;
    inline static bool frozen = false;
    inline static float heldTimeScale = 1.0f;
    inline static bool restartPending = false;
};

} // namespace StandardAssets
