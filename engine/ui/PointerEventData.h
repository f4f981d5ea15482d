#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;

/// What a pointer handler is told. Positions are screen pixels, origin bottom left, y up.
struct PointerEventData
{
    glm::vec2 position{0.0f};      ///< where the pointer is now
    glm::vec2 pressPosition{0.0f}; ///< where it went down
    int pointerId = 0;             ///< 0: the primary pointer
    Ref<SceneObject> hitObject;    ///< topmost raycast target under the pointer now
    Ref<SceneObject> pressObject;  ///< the object whose handler got the press
    bool eligibleForClick = false; ///< the release lands on the handler that was pressed
};

} // namespace engine
