#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class Scene;
class SceneObject;

/// One thing for the renderer to draw, in final screen terms.
struct UIDrawItem
{
    Graphic* graphic = nullptr;     ///< Image, RoundedImage, RawImage or Text: the kind to draw
    const Canvas* canvas = nullptr; ///< top-level canvas it belongs to
    Rect rect;                      ///< where to draw, screen pixels (preserveAspect applied)
    Rect hitRect;                   ///< the graphic's whole rectangle, screen pixels
    glm::vec2 scale{1.0f};          ///< screen pixels per reference unit (font sizes, radii)
    Color color;                    ///< colour to draw with, CanvasGroup alphas multiplied in
    bool shadow = false;            ///< the Shadow copy of `graphic`, drawn just before it
    bool blocksRaycasts = true;     ///< no CanvasGroup above turns raycasts off
    bool interactable = true;       ///< no CanvasGroup above turns interaction off
};

/// A raycast target under a screen point.
struct UIRaycastResult
{
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    const Canvas* canvas = nullptr;
    Rect rect; ///< screen pixels
};

/// Everything the interface draws this frame, back to front: camera-space canvases before overlay ones,
/// then by sortingOrder, then in scene order; within a canvas in hierarchy order (parents before
/// children, earlier siblings before later ones). Inactive objects and disabled graphics or canvases
/// are left out.
std::vector<UIDrawItem> CollectUIDrawList(const Scene& scene);
/// The same for one top-level canvas.
std::vector<UIDrawItem> CollectCanvasDrawList(const Canvas& canvas);
/// Raycast targets whose rectangle holds `screenPixels`, topmost first (the reverse of drawing), left
/// out where a CanvasGroup above turns raycasts off.
std::vector<UIRaycastResult> RaycastUI(const Scene& scene, glm::vec2 screenPixels);

} // namespace engine
