#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(glm::vec2 screenPixels) const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenPixels.x <= 0.0f ||
        screenPixels.y <= 0.0f)
        return 1.0f; // a minimised window or an unset reference: no scaling
    const float rx = screenPixels.x / referenceResolution.x;
    const float ry = screenPixels.y / referenceResolution.y;
    switch (screenMatchMode)
    {
    case ScreenMatchMode::MatchWidthOrHeight:
    {
        // Blending the logarithms treats doubling and halving alike: halfway between x2 and x0.5 is x1.
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        const float logScale = std::log2(rx) * (1.0f - m) + std::log2(ry) * m;
        return std::exp2(logScale);
    }
    case ScreenMatchMode::Expand:
        return std::min(rx, ry);
    case ScreenMatchMode::Shrink:
        return std::max(rx, ry);
    }
    return 1.0f;
}

float CanvasScaler::ScaleFactor() const
{
    const Screen s = Camera::CurrentScreen();
    return ScaleFactorFor({static_cast<float>(s.width), static_cast<float>(s.height)});
}

} // namespace engine
