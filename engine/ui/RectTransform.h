#pragma once

#include <glm/vec2.hpp>

#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

/// The rectangle of an interface object, laid out inside its parent's rectangle; the top of a tree is
/// its canvas, whose rectangle is the screen in reference units (pixels / Canvas::ScaleFactor()).
///
/// Layout rules:
/// - The anchors are fractions of the parent rectangle; the size is the anchors' span plus `sizeDelta`;
///   the pivot sits at the anchors' point at `pivot` plus `anchoredPosition`.
/// - The object's transform adds to that: localPosition x/y (reference units) move the pivot,
///   localScale x/y scale the rectangle and everything below it around the pivot. Rotation and z are
///   ignored. The canvas object itself ignores its own fields and transform: the screen drives it.
/// - An object without a RectTransform inside a canvas fills its parent (and its transform still counts),
///   so plain grouping objects change nothing.
class RectTransform : public Component
{
public:
    /// Where an object landed: a point p of its own space (pivot at 0, reference units) is on the screen
    /// at origin + scale * p.
    struct Placement
    {
        glm::vec2 origin{0.0f}; ///< screen pixels of the pivot
        glm::vec2 scale{1.0f};  ///< screen pixels per reference unit, x and y
        Rect local;             ///< own rectangle around the pivot, reference units

        Rect Screen() const; ///< `local` in screen pixels (origin bottom left, y up)
        glm::vec2 ToScreen(glm::vec2 p) const { return origin + scale * p; }
    };

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};    ///< reference units, pivot from the anchors' point
    glm::vec2 sizeDelta{100.0f, 100.0f}; ///< reference units added to the anchors' span

    /// Own rectangle around the pivot, in reference units, before any scale.
    Rect LocalRect() const;
    /// Own rectangle on the screen in pixels, after the canvas scale and the transforms' scales.
    Rect WorldRect() const;
    glm::vec2 Size() const { return LocalRect().Size(); }
    /// A screen point (pixels) in this object's own space (pivot at 0, reference units).
    glm::vec2 ScreenToLocal(glm::vec2 pixels) const;

    /// Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    /// Sets sizeDelta so the rectangle is w x h reference units with the current anchors.
    void SetSize(float w, float h);
    void SetAnchors(glm::vec2 min, glm::vec2 max);

    /// Placement of any object by the rules above (the screen at scale 1 when there is no canvas above).
    static Placement PlaceOf(const SceneObject& object);
    /// Placement of `child` given its parent's placement.
    static Placement PlaceChild(const Placement& parent, const SceneObject& child);
    /// Placement of a top-level canvas: the screen in reference units.
    static Placement PlaceCanvas(float scaleFactor, glm::vec2 screenPixels);
};

} // namespace engine
