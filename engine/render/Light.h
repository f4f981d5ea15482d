#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType
{
    Directional,
    Point,
};

enum class LightShadows
{
    None,
    Hard,
    Soft,
};

/// A light at its object's transform. A directional light shines along the object's +z.
class Light : public Component
{
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f; ///< world units; point lights only
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;   ///< 0..1: how dark the shadow is
    float shadowBias = 0.05f;      ///< world units, along the light
    float shadowNormalBias = 0.4f; ///< world units, along the surface normal
    float shadowNearPlane = 0.2f;  ///< world units
};

} // namespace engine
