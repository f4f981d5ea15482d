/*
 * Restyles the text component found on the same object: Init looks it up, AdjustText sets font,
 * capitals and weight, and the shadow comes last. Without a text component nothing is changed.
 * ToUpper and Utf8 work at the level of UTF-8 bytes and touch no component state.
 */
#include "game/ui/TextScript.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/ui/Resources.h"

namespace StandardAssets {

void TextScript::Init(bool withShadow)
{
    text = Object().Get<engine::Text>();
    AdjustText();
    if (withShadow && text)
        Resources::SetShadow(text->Object(), textShadow);
}

void TextScript::AdjustText()
{
    engine::Text* t = text.Get();
    if (!t)
        return;
    const std::string* font = Resources::GetFont();
    // With no design font the name is cleared, so one set earlier does not linger.
    t->font = font ? *font : std::string();
    t->text = ToUpper(t->text);
    t->fontStyle =
        Config::DesignSettings::uiFont == UIFont::Sans ? engine::FontStyle::Bold : engine::FontStyle::Normal;
}

std::string TextScript::ToUpper(std::string s)
{
    for (size_t i = 0; i < s.size(); ++i)
    {
        // Unsigned, because a plain char may be negative and would then never equal 0xC3.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z')
            s[i] = static_cast<char>(c - 'a' + 'A');
        else if (c == 0xC3 && i + 1 < s.size())
        {
            // U+00E0..U+00FE are the lower-case partners of U+00C0..U+00DE, but for the division sign.
            const auto next = static_cast<unsigned char>(s[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                s[i + 1] = static_cast<char>(next - 0x20);
            // Steps over the pair's second byte, changed or not: é (C3 A9) becomes É (C3 89),
            // while ß (C3 9F) lies below the range and stays.
            ++i;
        }
    }
    return s;
}

std::string TextScript::Utf8(uint32_t cp)
{
    std::string out;
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        // U+00E4 gives C3 A4: the bits above the low six go into the lead byte.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace StandardAssets
