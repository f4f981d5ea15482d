/*
 * Finds the outermost canvas of a tree and takes the scale from there, so nested canvases share
 * one scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

const Canvas& Canvas::RootCanvas() const
{
    // The climb goes on to the top, as the last canvas found is the outermost.
    const Canvas* top = this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (const Canvas* c = t->Object().Get<Canvas>())
            top = c;
    return *top;
}

float Canvas::ScaleFactor() const
{
    const Canvas& root = RootCanvas();
    if (const CanvasScaler* scaler = root.Object().Get<CanvasScaler>(); scaler && scaler->Enabled())
        return scaler->ScaleFactor();
    // A zero or negative factor counts as 1, which keeps ReferenceSize from dividing by it.
    return root.scaleFactor > 0.0f ? root.scaleFactor : 1.0f;
}

glm::vec2 Canvas::ReferenceSize() const
{
    const Screen s = Camera::CurrentScreen();
    return glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)) / ScaleFactor();
}

} // namespace engine
