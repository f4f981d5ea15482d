#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
} // namespace engine

/// The speed bar of the drive: how much of a collected speed boost is left.
class FillSpeedScript : public engine::Component
{
public:
    static constexpr float speedScale = 100.0f; // the boost's running value at which the bar is empty

    inline static FillSpeedScript* scr = nullptr;
    engine::Ref<engine::Image> imgFill;
    bool fade = false;     // a fade runs
    bool fadeAway = false; // fading out (true) or in

    /// `fill`: the boost's running value, 0 (full bar) to 100 (empty).
    void SetFill(float fill);
    bool CheckSpeed() const { return canSpeed; }
    float Target() const { return f; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool canSpeed = false;
    float f = 0.0f; // target fill, 0..1
    engine::Ref<engine::CanvasGroup> cg;
};
