#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/ui/DataBlock.h"
#include "game/config/Enums.h"

namespace engine {
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace StandardAssets {

class ButtonScript;
class vfxGloss;
class vfxGlow;

/// A button's design choices and the steps that build it from its layer objects and the global design.
/// Held by a ButtonScript; rebuilt by every Init(), so design and caption changes show at the next build.
class Button
{
public:
    inline static Button* scr = nullptr;             // kept for symmetry with the other kit types
    engine::Ref<ButtonScript> buttonScript;          // the owner; set before each build
    engine::Ref<engine::Transform> buttonTransform;  // the owner's transform
    engine::Ref<engine::Transform> scalingTransform; // the owner's first child: scaled, holds variants
    UIButtonSize uiButtonSize = UIButtonSize::Medium;
    UIColors uiColor = UIColors::blue;
    UIVFX uiVFX = UIVFX::none;
    bool iconOn = false; // icon plate shown, caption makes room for it
    UIIcon uiIcon = UIIcon::Ad;
    bool transparentButton = false; // no background or back, front in the see-through colour
    bool iconBack = true;           // the icon plate's image is drawn
    std::string text;               // caption; stored back in upper case by each build
    std::vector<engine::Ref<engine::SceneObject>> background; // outline layer objects
    std::vector<engine::Ref<engine::SceneObject>> back;
    std::vector<engine::Ref<engine::SceneObject>> front; // the first one also sizes the caption
    std::vector<engine::Ref<engine::SceneObject>> icon;  // icon plates, placed at d.d
    std::vector<engine::Ref<engine::SceneObject>> icons; // objects with an IconScript
    engine::Ref<engine::Text> buttonText;                // caption, with a TextScript
    std::vector<engine::Ref<StandardAssets::vfxGloss>> vfxGloss;
    std::vector<engine::Ref<StandardAssets::vfxGlow>> vfxGlow;
    DataBlock d; // size record: widths, icon x, gloss half-width

    /// Builds the whole button from its fields and the design.
    void Init();
    void Init(ButtonScript& owner);

    void SetCorners(const DataBlock& corners);
    void SetColors();
    void SetIcon();
    void AdjustText();
    void SetSize();
    void SetVFX(bool empty);
    void SetDesign();
    void SetButtonDesign();
    void SetText(const std::string& caption);
    void SetScaling();

private:
    void SetGloss(bool activate);
    void SetGlow(bool activate);
    void CheckIconBack();
    void CheckTrasparent();
    void CheckButtonBackground();
};

} // namespace StandardAssets
