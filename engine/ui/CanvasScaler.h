#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// Sets the scale factor of the canvas on its object, so one layout in reference units fits any screen.
class CanvasScaler : public Component
{
public:
    enum class ScaleMode
    {
        ConstantPixelSize,   ///< `scaleFactor` as it is
        ScaleWithScreenSize, ///< from the screen against `referenceResolution`
    };
    enum class ScreenMatchMode
    {
        MatchWidthOrHeight, ///< blend of the width and height ratios by matchWidthOrHeight
        Expand,             ///< the smaller ratio: the whole reference area stays visible
        Shrink,             ///< the larger ratio: the reference area covers the screen
    };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                       ///< ConstantPixelSize only
    glm::vec2 referenceResolution{720.0f, 1280.0f}; ///< pixels
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f; ///< 0 width, 1 height, between: blended in log space

    /// Scale factor for a screen of the given size in pixels.
    float ScaleFactorFor(glm::vec2 screenPixels) const;
    /// Scale factor for the engine's current screen.
    float ScaleFactor() const;
};

} // namespace engine
