#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "game/config/Enums.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace StandardAssets {

class ButtonScript;

/// What a button shows; the layers themselves come from ButtonTemplate.
struct ButtonDef
{
    std::string name = "Button";
    UIButtonSize size = UIButtonSize::Medium;
    UIColors color = UIColors::blue;
    UIVFX vfx = UIVFX::none;
    bool iconOn = false;
    UIIcon icon = UIIcon::Ad;
    std::string text;
    bool transparent = false;
    bool iconBack = true;
    glm::vec2 position{0.0f}; ///< reference units, centre in the parent
};

/// The button template: one layer tree that serves every edition, shape, colour design and outline.
///
///   Button (RectTransform, ButtonScript, ButtonClick, CaptionInk)
///   └ Scaling                                  first child, scaled by the design
///     ├ Mono  (ButtonChild mono)   Background, Front (vfxGlow)
///     ├ Inner (ButtonChild inner)  Background, Back, Front (vfxGlow) raised over the back's lower lip
///     ├ Outer (ButtonChild outer)  Background, Back as a rim around Front (vfxGlow)
///     ├ Gloss (vfxGloss, GlossClip) > Streak: a soft slanted highlight, kept on the front
///     ├ IconPlate > Icon (IconScript)
///     └ Text (TextScript)
class ButtonTemplate
{
public:
    /// Height of the background layer for a size class, reference units.
    static float Height(UIButtonSize size);
    /// Creates the button under `parent` and builds it; add the action to its ButtonClick's onClick.
    static ButtonScript& Create(engine::Scene& scene, engine::SceneObject& parent, const ButtonDef& def);
};

} // namespace StandardAssets
