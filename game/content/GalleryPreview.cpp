/*
 * Applies the listed bars' corners and then one text's shadow at start, each while a global design
 * setting is briefly overwritten.
 */
#include "game/content/GalleryPreview.h"

#include "game/config/Config.h"
#include "game/ui/BarDesign.h"
#include "game/ui/Resources.h"
#include "game/ui/TextScript.h"

namespace content {

using StandardAssets::Config;

void GalleryPreview::OnStart()
{
    // Borrowed values go back at once: nothing else in the scene reads the design in between.
    const StandardAssets::UIShapeDesign shape = Config::DesignSettings::uiShapeDesign;
    for (const ShapedBar& b : bars)
        if (StandardAssets::BarDesign* bar = b.bar.Get())
        {
            // The setting is shared, so each bar needs its own shape in place before SetCorner; a
            // bar whose reference is empty is skipped.
            Config::DesignSettings::uiShapeDesign = b.shape;
            bar->SetCorner();
        }
    Config::DesignSettings::uiShapeDesign = shape;

    if (StandardAssets::TextScript* text = shadowText.Get())
    {
        const bool textShadow = Config::DesignSettings::textShadow;
        Config::DesignSettings::textShadow = true;
        text->textShadow = StandardAssets::UIShadow::ShadowEnabled;
        // Must run before the saved flag returns, while the setting is on.
        text->Init(true);
        Config::DesignSettings::textShadow = textShadow;
    }
}

} // namespace content
