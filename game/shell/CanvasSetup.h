#pragma once

#include "engine/scene/Component.h"
#include "game/config/Enums.h"

namespace StandardAssets {

/// Stands on every interface canvas: binds it to the main camera, scales it from 720 × 1280 and tags it
/// with its role for the canvas finder.
class CanvasSetup : public engine::Component
{
public:
    CanvasType canvasType = CanvasType::None;

    /// Scale with the screen from 720 × 1280, matching the width on screens narrower than 0.6 and the
    /// height on wider ones.
    void SetCanvasScaling();

    /// 0 (match width) when floor(aspect × 10) / 10 is at most 0.5, else 1 (match height).
    static float MatchFor(float aspect);

protected:
    void OnEnable() override;
    void OnEditorChange() override {}
};

} // namespace StandardAssets
