#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Text.h"
#include "game/shell/ButtonTemplate.h"
#include "game/config/Enums.h"

#include <functional>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class RoundedImage;
class Scene;
class SceneObject;
} // namespace engine

namespace StandardAssets {
class ButtonScript;
}

// Small builders the shell's scenes are made of. Sizes and positions are reference units of the 720 × 1280
// canvas, positions from the centre of the parent unless anchors say otherwise.
namespace content::ui {

/// A rectangle under `parent` (or a root when null), anchored at the parent's centre.
engine::SceneObject& Rect(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
                          glm::vec2 position, glm::vec2 size);
/// A rectangle that fills its parent.
engine::SceneObject& Fill(engine::Scene& scene, const std::string& name, engine::SceneObject& parent);

/// A screen canvas that scales from 720 × 1280 and carries its role for the canvas finder.
engine::SceneObject& Canvas(engine::Scene& scene, const std::string& name, StandardAssets::CanvasType role,
                            int sortingOrder);

/// A plain panel with rounded corners. Panels do not catch presses unless `blocksPresses`.
engine::RoundedImage& Panel(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                            glm::vec2 position, glm::vec2 size, engine::Color color, float radius,
                            bool blocksPresses = false);

/// A panel painted from the palette (outline, back or front colour of `color`), following the design.
engine::RoundedImage& PalettePanel(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                                   glm::vec2 position, glm::vec2 size, StandardAssets::UIColors color,
                                   int paletteIndex, bool rounded = true);

/// A text in the design font (upper case, design shadow); never catches presses.
engine::Text& Label(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                    glm::vec2 position, glm::vec2 size, const std::string& text, int fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color color = engine::Color::White());

/// A kit button whose click runs `action` (a persistent listener, like a binding in the scene data).
StandardAssets::ButtonScript& Button(engine::Scene& scene, engine::SceneObject& parent,
                                     const StandardAssets::ButtonDef& def, std::function<void()> action);

/// A colour from hue in degrees, saturation, value and alpha in percent.
engine::Color Hsv(float h, float s, float v, float alpha = 100.0f);

} // namespace content::ui
