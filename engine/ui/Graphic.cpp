/*
 * Looks up the object's layout on each call, so the result follows later changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const
{
    return Object().Get<RectTransform>();
}

Rect Graphic::ScreenRect() const
{
    return RectTransform::PlaceOf(Object()).Screen();
}

} // namespace engine
