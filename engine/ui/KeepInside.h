#pragma once

#include "engine/render/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Keeps its object's rectangle, with everything drawn under it, inside the screen's safe area however
/// its scale or position animate: where the rectangle would reach past the area it is shrunk about its
/// pivot until it fits, then moved in. Applied where the interface is placed for drawing and presses.
class KeepInside : public Component
{
public:
    float margin = 16.0f; ///< reference units kept free along every screen edge

    /// The screen's safe area in pixels for a canvas of scale `canvasScale` on a screen `screenPixels`
    /// big: the whole screen less `margin` reference units on each side.
    Rect SafeArea(float canvasScale, glm::vec2 screenPixels) const;
    /// `place` shrunk about its pivot and moved so that `bounds` (screen pixels, drawn at `place`) lies
    /// inside `safe`; unchanged when it already does.
    static RectTransform::Placement Fit(const RectTransform::Placement& place, const Rect& bounds,
                                        const Rect& safe);
    /// What `object` (placed at `place`) and its active descendants with graphics cover on the screen.
    static Rect Bounds(const SceneObject& object, const RectTransform::Placement& place);
    /// The placement of `object` kept inside the safe area, when it has an enabled KeepInside.
    static RectTransform::Placement Apply(const SceneObject& object, const RectTransform::Placement& place,
                                          float canvasScale, glm::vec2 screenPixels);
};

} // namespace engine
