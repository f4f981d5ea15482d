#pragma once

#include "engine/core/Color.h"

#include <vector>

namespace engine {
class Image;
class Scene;
class SceneObject;
class Text;
class Transform;
} // namespace engine

// A plain race interface with the fields the race needs, used until the edition-styled one is in.
namespace content::interim {

struct RaceHud
{
    engine::SceneObject* inkBar = nullptr; // CanvasGroup, Animator: "fill" (0), "ColorRed" (1), flag "green"
    engine::Image* inkFill = nullptr;      // fill amount 1 = full
    engine::Transform* inkMarker = nullptr; // local y 420 at full, 0 at empty
    engine::SceneObject* speedBar = nullptr; // CanvasGroup, alpha 0 until driving starts
    engine::Image* speedFill = nullptr;
    engine::SceneObject* countdown = nullptr; // Animator "bounce" (0); first child has the Text
    engine::SceneObject* feedback = nullptr;  // CanvasGroup
    engine::Transform* feedbackScale = nullptr;
    engine::Text* feedbackText = nullptr;
    engine::SceneObject* tutorialText = nullptr; // inactive at start
    engine::SceneObject* placeDisplay = nullptr; // Animator "bounce" (0)
    engine::Text* placeText = nullptr;
    engine::Text* finalPlaceText = nullptr;
    engine::Image* crown = nullptr;
    std::vector<engine::Color> placeColors; // 1st .. 4th
};

RaceHud BuildRaceHud(engine::Scene& scene, engine::SceneObject& gameCanvas);

} // namespace content::interim
