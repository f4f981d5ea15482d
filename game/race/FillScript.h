#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class CanvasGroup;
class Image;
class Transform;
} // namespace engine

/// The ink bar of the drawing: how much road may still be drawn over open ground. When the ink is used up
/// it either finishes the drawing (the course end was reached) or loses the level.
class FillScript : public engine::Component
{
public:
    static constexpr float inkCapacity = 70.0f;   // points of road drawn off ground
    static constexpr float markerTravel = 420.0f; // local y of the marker at a full bar

    inline static FillScript* scr = nullptr;
    engine::Ref<engine::Image> imgFill;       // fill amount = ink left
    engine::Ref<engine::Transform> trAnzeige; // marker riding the bar
    engine::Ref<engine::Animator> anim;       // own object's: "fill", "ColorRed", flag "green"
    bool fade = true;                         // a fade runs
    bool fadeAway = false;                    // fading out (true) or in

    /// `fill`: the ink used so far (one unit per road point drawn off ground).
    void SetFill(float fill);
    /// The ink-use pulse.
    void PlayAnim();
    /// Whether the player may still draw.
    bool CheckFill() const { return canFill; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool canFill = true;
    engine::Ref<engine::CanvasGroup> cg;
};
