#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

/// Turns the primary pointer into interface events. Each frame (in its OnUpdate) it reads the engine's
/// input: on a press it sends OnPointerDown to the nearest IPointerDownHandler on the topmost raycast
/// target or its ancestors; on the release it sends OnPointerUp to the IPointerUpHandlers of the object
/// that got the press, and OnPointerClick when the release is over the same click handler that was
/// under the press. A press and release in one frame are handled in that order. Only `current`
/// handles input.
class EventSystem : public Component
{
public:
    /// The most recently enabled event system; null when none is enabled.
    inline static EventSystem* current = nullptr;

    ~EventSystem() override;

    /// Raycast targets under a screen point, topmost first.
    std::vector<UIRaycastResult> RaycastAll(glm::vec2 screenPixels) const;
    /// Whether the pointer's current position is over any raycast target.
    bool IsPointerOverGameObject() const;
    /// The object whose handler got the press that is still held, or null.
    SceneObject* PressedObject() const { return press.pressObject.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void HandlePress(glm::vec2 position);
    void HandleRelease(glm::vec2 position);

    PointerEventData press;       // the press in progress
    Ref<SceneObject> clickTarget; // click handler under the press
    bool pressed = false;
    inline static std::vector<EventSystem*> enabledSystems; // enable order; the last is current
};

} // namespace engine
