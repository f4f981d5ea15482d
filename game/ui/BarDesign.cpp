#include "game/ui/BarDesign.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "game/config/Config.h"

namespace StandardAssets {

void BarDesign::SetCorner()
{
    auto* rounded = Object().Get<engine::RoundedImage>();
    auto* rect = Object().Get<engine::RectTransform>();
    if (!rounded || !rect)
        return;
    // Read at call time: a bar resized later keeps its old radius until SetCorner runs again. A
    // height of 80 gives 40, 20 or 10.
    const float h = rect->LocalRect().height;
    switch (Config::DesignSettings::uiShapeDesign)
    {
    case UIShapeDesign::round:
        rounded->SetRadius(h * 0.5f);
        break;
    case UIShapeDesign::rounded:
        rounded->SetRadius(h * 0.25f);
        break;
    case UIShapeDesign::edge:
        rounded->SetRadius(h * 0.125f);
        break;
    }
}

} // namespace StandardAssets
