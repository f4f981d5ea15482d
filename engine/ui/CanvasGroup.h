#pragma once

#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

/// Settings for its object and everything below it: alpha multiplies into every graphic's colour,
/// blocksRaycasts false makes the whole subtree let presses through. Nested groups multiply.
class CanvasGroup : public Component
{
public:
    float alpha = 1.0f;
    bool interactable = true; ///< read by widgets; pointer events still arrive
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false; ///< start afresh here, ignoring the groups above

    /// Product of the enabled groups on `object` and its ancestors (1 without any).
    static float AlphaOf(const SceneObject& object);
    /// Whether no enabled group on `object` or above turns raycasts off.
    static bool BlocksRaycasts(const SceneObject& object);
    /// Whether no enabled group on `object` or above turns interaction off.
    static bool IsInteractable(const SceneObject& object);
};

} // namespace engine
