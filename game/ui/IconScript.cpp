/*
 * Turns an icon choice into a font and a one-character string on the object's own text element,
 * then gives that element its shadow.
 */
#include "game/ui/IconScript.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/Resources.h"
#include "game/ui/TextScript.h"

namespace StandardAssets {

void IconScript::Init(UIIcon icon, bool withShadow)
{
    if (!Resources::scr)
        return;
    image = Object().Get<engine::Text>();
    const Resources::Glyph& glyph = Resources::scr->GetIcon(icon);
    if (engine::Text* glyphText = image.Get())
    {
        glyphText->font = glyph.font;
        // Code point 0 is a missing sprite: the element then shows nothing.
        glyphText->text = glyph.codePoint ? TextScript::Utf8(glyph.codePoint) : std::string();
    }
    uiIcon = icon;
    // SetShadow disables the shadows already present before adding its own, so repeated calls
    // don't stack visible shadows.
    if (withShadow && image)
        Resources::SetShadow(image->Object(), uiShadow);
}

} // namespace StandardAssets
