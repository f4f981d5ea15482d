#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Post-processing for the cameras inside it (or all cameras when global). Of several volumes the
/// renderer uses the enabled one with the highest priority.
class PostProcessVolume : public Component
{
public:
    /// Blur along the screen motion of each pixel between two frames.
    struct MotionBlur
    {
        bool enabled = false;
        float shutterAngle = 270.0f; ///< degrees, 0..360: fraction of the frame the shutter is open
        int sampleCount = 10;        ///< taps along the motion vector
    };

    bool isGlobal = true;
    float priority = 0.0f;
    float weight = 1.0f; ///< 0..1: how strongly its effects apply
    MotionBlur motionBlur;

    /// The enabled volume with the highest priority (first in scene order on a tie), or null.
    static PostProcessVolume* Active();
};

} // namespace engine
