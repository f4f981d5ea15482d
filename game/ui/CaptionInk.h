#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace StandardAssets {

/// Keeps a button's caption and icon readable: the light ink on a coloured layer, a dark ink on a pale,
/// greyish one (the grey buttons, and a glow passing through white), where white all but vanishes. It
/// looks at the shown layers after the glow has painted them, every frame, so a rebuild in another
/// colour (the settings switches turn grey when off) is followed at once.
class CaptionInk : public engine::Component
{
public:
    std::vector<engine::Ref<engine::Image>> fronts; // the first one shown is under the caption
    std::vector<engine::Ref<engine::Image>> plates; // icon plates: the icon stands on a shown, drawn one,
                                                    // else on the front
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::Text> icon;
    engine::Color lightInk = engine::Color::White();
    engine::Color darkInk{0.16f, 0.19f, 0.25f, 1.0f}; // a deep slate: softer than black on grey

    /// Whether white letters read poorly on `front`: bright, little colour, and opaque enough to matter.
    static bool IsPale(const engine::Color& front);

protected:
    void OnLateUpdate() override;
};

} // namespace StandardAssets
