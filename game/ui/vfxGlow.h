#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace StandardAssets {

/// Pulses its image's colour between the button's front colour and the glow-end colour, on real time.
class vfxGlow : public engine::Component
{
public:
    engine::Ref<engine::Image> image;
    engine::Color startColor;
    engine::Color endColor;
    bool startAnimate = false;
    bool animateUp = true;
    float scalar = 0.0f; // blend 0 (start colour) .. 1 (end colour)

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace StandardAssets
