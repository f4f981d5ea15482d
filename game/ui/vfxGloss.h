#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace StandardAssets {

/// A gloss streak that sweeps across a button from left to right, fast at first and slowing, then again.
/// Runs on real time, so it moves on while the game is paused.
class vfxGloss : public engine::Component
{
public:
    glm::vec2 startPos{0.0f};
    glm::vec2 endPos{0.0f};
    engine::Ref<engine::Transform> tr;
    bool startAnimate = false;
    float scalar = 0.0f; // sweep progress 0..1

    /// Sweeps from x = -xPos to x = xPos and puts the streak at the start.
    void SetStart(float xPos);
    /// Position in the parent's layout (interface units).
    glm::vec2 LocalPosition() const;
    void SetLocalPosition(glm::vec2 position);

protected:
    void OnStart() override { tr = GetTransform(); }
    void OnLateUpdate() override;
};

} // namespace StandardAssets
