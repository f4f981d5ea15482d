#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace StandardAssets {

/// Makes an element react to touch: it shrinks while pressed, springs back on release, then runs its
/// click listeners, with a light haptic pulse on the press and a medium one on the click. Real time.
class ButtonClick : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler
{
public:
    /// What a click sounds like: set by the game's scene data (the kit itself has no sounds), or none.
    inline static void (*clickSound)() = nullptr;

    engine::Event<> onClick; // the button's action
    bool animateUp = false;  // springing back to rest
    engine::Ref<engine::Transform> tr;
    glm::vec3 currentScale{1.0f}; // rest scale, taken at the first press after enabling
    bool firstDown = false;
    bool startAnimate = false;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;
    /// Runs the listeners, then the click's sound and haptic pulse.
    void CallFunction();

protected:
    void OnEnable() override { firstDown = false; }
    void OnStart() override { tr = GetTransform(); }
    void OnLateUpdate() override;
};

} // namespace StandardAssets
