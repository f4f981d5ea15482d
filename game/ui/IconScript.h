#pragma once

#include "engine/scene/Component.h"
#include "game/config/Enums.h"

namespace engine {
class Text;
}

namespace StandardAssets {

/// Shows the edition's icon for `uiIcon`. Icons are glyphs of the edition's icon font, so the element
/// that draws them is a text element in that font.
class IconScript : public engine::Component
{
public:
    UIIcon uiIcon = UIIcon::Ad;
    UIShadow uiShadow = UIShadow::ShadowEnabled;
    engine::Ref<engine::Text> image; // the element drawing the glyph

    IconScript() = default;
    explicit IconScript(UIIcon icon) : uiIcon(icon) {}

    /// Without a registered Resources nothing happens, not even `uiIcon` is stored.
    void Init(UIIcon icon, bool withShadow);

protected:
    void OnStart() override { Init(uiIcon, true); }
};

} // namespace StandardAssets
