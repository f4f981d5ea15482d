#pragma once

#include "engine/core/Color.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

/// Base of everything the interface draws. It fills its object's RectTransform. A raycast target
/// catches presses over its whole rectangle, even when fully transparent.
class Graphic : public Component
{
public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// The RectTransform of its object, or null (then it fills its parent).
    RectTransform* GetRectTransform() const;
    /// Its rectangle on the screen in pixels.
    Rect ScreenRect() const;
};

} // namespace engine
