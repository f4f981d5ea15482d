#pragma once

#include <functional>
#include <vector>

#include "engine/core/Color.h"

namespace engine {
class Image;
class Scene;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace content {

/// The race's interface on the game screen, in the configured edition's look. Only looks: the race's
/// components (ink bar, speed bar, countdown, feedback text, places) are attached to these objects by
/// the race set-up. Every pointer is owned by the scene and lives as long as the game canvas.
struct RaceHud
{
    engine::SceneObject* inkBar = nullptr;   // root: CanvasGroup, Animator with states "fill" (layer 0),
                                             // "ColorRed" (layer 1) and bool flag "green" (shows "on ground")
    engine::Image* inkFill = nullptr;        // fill amount 1 = full
    engine::Transform* inkMarker = nullptr;  // marker riding the bar: local y 420 at full, 0 at empty
    engine::SceneObject* speedBar = nullptr; // root: CanvasGroup (alpha 0 until driving starts)
    engine::Image* speedFill = nullptr;
    engine::SceneObject* countdown = nullptr;   // root: Animator with state "bounce" on layer 0; first child
                                                // has the Text
    engine::SceneObject* feedback = nullptr;    // floating text root: CanvasGroup
    engine::Transform* feedbackScale = nullptr; // the object scaled for the pop-up
    engine::Text* feedbackText = nullptr;
    engine::SceneObject* tutorialText = nullptr; // "DRAW YOUR ROAD", inactive at start
    engine::SceneObject* drawPrompt = nullptr;   // the prompts that teach (RacePrompts), inactive at start
    engine::SceneObject* groundHint = nullptr;
    engine::SceneObject* holdPrompt = nullptr;
    engine::SceneObject* placeDisplay = nullptr; // live place root: Animator with state "bounce" on layer 0
    engine::Text* placeText = nullptr;
    engine::Text* finalPlaceText = nullptr; // final place, shown with the win/lose panel
    engine::Image* crown = nullptr;         // takes the final place's colour
    std::vector<engine::Color> placeColors; // four: 1st..4th
};

/// Builds the race interface under `gameCanvas` (the game screen's canvas) in the edition of
/// Config::DesignSettings::version, with no race component attached. The final place and crown go into
/// the configured edition's win panel when `gameCanvas` holds it, else under the canvas, inactive.
RaceHud BuildRaceHud(engine::Scene& scene, engine::SceneObject& gameCanvas);

/// Makes the race interface's drawn sprites of the configured edition (the ink and speed bars' fills a band
/// of rows a step, the crown) into the caches BuildRaceHud takes them from: the build then finds them made.
std::vector<std::function<void()>> RaceHudSpriteSteps();

} // namespace content
