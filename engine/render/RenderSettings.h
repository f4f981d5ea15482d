#pragma once

#include "engine/core/Color.h"
#include "engine/core/System.h"

namespace engine {

enum class AmbientMode
{
    Skybox,
    Trilight,
    Flat,
    Custom,
};

/// Scene-wide lighting: the ambient light added to every lit surface, and fog (off unless asked).
/// Reached with Engine::Current().GetSystem<RenderSettings>().
class RenderSettings : public System
{
public:
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    AmbientMode ambientMode = AmbientMode::Skybox; ///< the renderer treats every mode as flat colour
    float ambientIntensity = 1.0f;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f; ///< world units from the camera; linear fog
    float fogEndDistance = 300.0f;

    void HashState(StateHasher& hash) const override;
};

} // namespace engine
