#pragma once

#include <glm/vec2.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

enum class RenderMode
{
    ScreenSpaceOverlay, ///< drawn over everything
    ScreenSpaceCamera,  ///< drawn with the camera's frame, under every overlay
};

/// The root of an interface tree: its rectangle is the screen. Canvases draw camera-space ones first,
/// then by sortingOrder, then in scene order; inside a canvas later objects draw over earlier ones.
/// A canvas below another canvas is laid out and drawn as part of the outer one.
class Canvas : public Component
{
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Ref<Camera> worldCamera;      ///< camera of a ScreenSpaceCamera canvas
    float planeDistance = 100.0f; ///< world units in front of worldCamera
    float scaleFactor = 1.0f;     ///< used when there is no enabled CanvasScaler

    /// Screen pixels per reference unit: the top canvas's scaler, else its `scaleFactor`.
    float ScaleFactor() const;
    /// The canvas rectangle in reference units (screen pixels / ScaleFactor()).
    glm::vec2 ReferenceSize() const;
    /// The outermost canvas of this one's tree (itself when it is not nested).
    const Canvas& RootCanvas() const;
    bool IsRootCanvas() const { return &RootCanvas() == this; }
};

} // namespace engine
