#pragma once

#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
}

namespace StandardAssets {

/// Fades a full-screen image in from transparent each time it is enabled (when fading is configured),
/// on real time.
class ImageFadeIn : public engine::Component
{
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool animationStart = false;

    /// Twice the screen in each direction, so the image covers it whatever the canvas scaling.
    void SetSize();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;
};

} // namespace StandardAssets
