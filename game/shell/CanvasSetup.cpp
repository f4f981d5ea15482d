/*
 * Prepares a canvas each time it is enabled: camera first, then scaling. Either part is skipped
 * when its component is absent, and without a main camera the width or height match keeps its
 * earlier value.
 */
#include "game/shell/CanvasSetup.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace StandardAssets {

float CanvasSetup::MatchFor(float aspect)
{
    // 720 × 1280 gives 0.5625, floored to 0.5, so 0; 0.75 gives 0.7, so 1.
    return std::floor(aspect * 10.0f) / 10.0f <= 0.5f ? 0.0f : 1.0f;
}

void CanvasSetup::OnEnable()
{
    if (engine::Canvas* canvas = Object().Get<engine::Canvas>())
        canvas->worldCamera = engine::Camera::Main();
    SetCanvasScaling();
}

void CanvasSetup::SetCanvasScaling()
{
    engine::CanvasScaler* scaler = Object().Get<engine::CanvasScaler>();
    if (!scaler)
        return;
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720.0f, 1280.0f};
    if (const engine::Camera* camera = engine::Camera::Main())
        scaler->matchWidthOrHeight = MatchFor(camera->Aspect());
}

} // namespace StandardAssets
