/*
 * Init must find the image on the same object first; until then SetImageColor does nothing, and
 * afterwards it can be repeated.
 */
#include "game/ui/TransparentImageColor.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/ui/Resources.h"

namespace StandardAssets {

void TransparentImageColor::Init()
{
    thisImage = Object().Get<engine::Image>();
    SetImageColor();
}

void TransparentImageColor::SetImageColor()
{
    if (engine::Image* image = thisImage.Get())
        image->color = Resources::GetTransparentImageColor();
}

} // namespace StandardAssets
