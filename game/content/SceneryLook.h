#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace content {

/// The light of a scenery: on the root of each scenery template, it gives the scene's camera its clear
/// colour (the sky behind the dome) and the sun and ambient light their colours.
class SceneryLook : public engine::Component
{
public:
    engine::Color clearColor{0.55f, 0.78f, 0.96f, 1.0f};
    engine::Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.0f;
    engine::Color ambientLight{0.45f, 0.5f, 0.58f, 1.0f};

    /// Puts the colours on the main camera, the first directional light and the ambient light; returns
    /// whether a camera was there to take them.
    bool Apply();

protected:
    void OnEnable() override { applied = Apply(); }
    void OnUpdate() override; // the race's camera may come after the scenery

private:
    bool applied = false;
};

} // namespace content
