#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/config/Enums.h"

namespace StandardAssets {
class BarDesign;
class TextScript;
} // namespace StandardAssets

namespace content {

/// The gallery's own step: shows what the configured design does not, a bar of every shape and a text
/// with its shadow switched on, by applying those elements once more under a borrowed design value.
/// Created after everything it touches, so it starts after them.
class GalleryPreview : public engine::Component
{
public:
    struct ShapedBar
    {
        engine::Ref<StandardAssets::BarDesign> bar;
        StandardAssets::UIShapeDesign shape;
    };
    std::vector<ShapedBar> bars;
    engine::Ref<StandardAssets::TextScript> shadowText; // shown with the design's shadow, even when off

protected:
    void OnStart() override;
};

} // namespace content
