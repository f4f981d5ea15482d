/*
 * Copies the design and animation settings when it is created and writes those copies back when it
 * goes out of scope, also when a test returns early from a failed assertion. What comes back is
 * the state found on entry, not a set of defaults, so the guard must exist before the first
 * change. Nested guards undo their changes from the inside out.
 */
#pragma once

#include "game/config/Config.h"

namespace kittest {

// Puts back every design and animation setting a test changed, so tests can run in any order.
class DesignGuard
{
public:
    DesignGuard()
        : version(D::version), uiShapeDesign(D::uiShapeDesign), uiColorDesign(D::uiColorDesign),
          uiOutline(D::uiOutline), customUIOutlineColor(D::customUIOutlineColor), uiFont(D::uiFont),
          transparentColor(D::transparentColor), transparentAlpha(D::transparentAlpha),
          uiEndPanelDesign(D::uiEndPanelDesign), backgroundColor(D::backgroundColor),
          textShadow(D::textShadow), shadowOffset(D::shadowOffset), buttonScaling(D::buttonScaling),
          sideScaling(D::sideScaling), buttonBackground(D::buttonBackground),
          shadowColor(D::Colors::shadowColor), animationPopupListActive(A::animationPopupListActive),
          animationStyle(A::animationStyle), animationFadeInOn(A::animationFadeInOn)
    {
    }
    ~DesignGuard()
    {
        // The version is written back as a plain value, without selecting an edition, so no preset
        // is applied and each setting below is restored by its own line.
        D::version = version;
        D::uiShapeDesign = uiShapeDesign;
        D::uiColorDesign = uiColorDesign;
        D::uiOutline = uiOutline;
        D::customUIOutlineColor = customUIOutlineColor;
        D::uiFont = uiFont;
        D::transparentColor = transparentColor;
        D::transparentAlpha = transparentAlpha;
        D::uiEndPanelDesign = uiEndPanelDesign;
        D::backgroundColor = backgroundColor;
        D::textShadow = textShadow;
        D::shadowOffset = shadowOffset;
        D::buttonScaling = buttonScaling;
        D::sideScaling = sideScaling;
        D::buttonBackground = buttonBackground;
        D::Colors::shadowColor = shadowColor;
        A::animationPopupListActive = animationPopupListActive;
        A::animationStyle = animationStyle;
        A::animationFadeInOn = animationFadeInOn;
    }
    // A copy would write the same old values back a second time, when its own life ends, and could
    // undo changes made in between.
    DesignGuard(const DesignGuard&) = delete;
    DesignGuard& operator=(const DesignGuard&) = delete;

private:
    using D = StandardAssets::Config::DesignSettings;
    using A = StandardAssets::Config::AnimationSettings;
    // A further setting needs a field here, an entry in the constructor and a line in the
    // destructor. Without the constructor entry, a plain number, flag or enum would hold an
    // indeterminate value, and the destructor would write that into the configuration.
    StandardAssets::Version version;
    StandardAssets::UIShapeDesign uiShapeDesign;
    StandardAssets::UIColorDesign uiColorDesign;
    StandardAssets::UIDesignOutline uiOutline;
    engine::Color customUIOutlineColor;
    StandardAssets::UIFont uiFont;
    engine::Color transparentColor;
    float transparentAlpha;
    StandardAssets::UIEndPanelDesign uiEndPanelDesign;
    StandardAssets::BackgroundColor backgroundColor;
    bool textShadow;
    glm::vec2 shadowOffset;
    float buttonScaling;
    float sideScaling;
    bool buttonBackground;
    engine::Color shadowColor;
    bool animationPopupListActive;
    StandardAssets::AnimationStyle animationStyle;
    bool animationFadeInOn;
};

} // namespace kittest
