#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
}

namespace StandardAssets {

/// Makes an element appear when it is enabled, in the configured style: Popup grows it past its size and
/// settles back, PopupUpOnly grows it straight to its size, Fade keeps its size and fades it in. Runs on
/// real time, so it plays while the game is paused.
class AnimationPopup : public engine::Component
{
public:
    engine::Ref<engine::Transform> tr;
    glm::vec3 currentScale{1.0f}; // the rest scale, taken on creation
    bool startAnimation = false;
    bool animationUp = false; // growing (true) or settling back (false)

    void ResetScale();
    void PopupAnimation();
    void PopupUpAnimation();
    void FadeAnimation();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    /// One step towards `target`; true once it is there exactly.
    bool Approach(const glm::vec3& target);

    engine::Ref<engine::CanvasGroup> fadeGroup; // the group Fade drives
    float restAlpha = 1.0f;                     // the group's alpha before the first fade
};

} // namespace StandardAssets
