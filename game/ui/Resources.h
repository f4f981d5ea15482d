#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "game/ui/DataBlock.h"
#include "game/config/Enums.h"

namespace engine {
class SceneObject;
}

namespace StandardAssets {

/// The one place the interface takes its look from: palette colours, button corner radii, the edition's
/// icons, the design font, text shadows and the transparent colour. Everything follows the design in
/// Config::DesignSettings as it is at the moment of each request. One instance stands in each scene.
class Resources : public engine::Component
{
public:
    /// One icon: a glyph of an icon font. A code point of 0 is "no sprite".
    struct Glyph
    {
        std::string font;       // name registered in engine::Fonts
        uint32_t codePoint = 0; // Unicode code point in that font
        bool operator==(const Glyph&) const = default;
    };

    /// The ten icons of one edition.
    struct Icons
    {
        Glyph ad;
        Glyph shop;
        Glyph lock;
        Glyph settings;
        Glyph haptic;
        Glyph sound;
        Glyph back;
        Glyph restart;
        Glyph alert;
        Glyph x;
    };

    using Palette = std::array<engine::Color, 6>; // 0 outline, 1 back, 2 front, 3 icon, 4 gloss, 5 glow end

    inline static Resources* scr = nullptr;            // this scene's instance; replaced on reload
    std::array<std::string, 5> fonts = DefaultFonts(); // by UIFont: font names registered in engine::Fonts
    // The shared palette buffer: every colour request overwrites it and returns it, so asking allocates
    // nothing. Copy the colours before the next request if they must last.
    inline static Palette colors{engine::Color(0, 0, 0, 0), engine::Color(0, 0, 0, 0),
                                 engine::Color(0, 0, 0, 0), engine::Color(0, 0, 0, 0),
                                 engine::Color(0, 0, 0, 0), engine::Color(0, 0, 0, 0)};
    Icons tavrol = DefaultIcons(Version::tavrol);
    Icons ardune = DefaultIcons(Version::ardune);
    Icons quimsel = DefaultIcons(Version::quimsel); // also the set of pelsker

    /// Fills the palette buffer for `color` in the configured edition and outline, and returns it.
    static Palette& GetColors(UIColors color);
    /// Corner radii: the configured button shape for Button, all zero for Panel and anything else.
    DataBlock GetShape(UIType uiType) const;
    /// The icon of the configured edition; pelsker shows the quimsel set.
    const Glyph& GetIcon(UIIcon uiIcon) const;
    /// The font of the configured UIFont, or nullptr while no Resources is registered.
    static const std::string* GetFont();
    /// Disables every shadow already on `obj` and adds a new one as the design says.
    static void SetShadow(engine::SceneObject& obj, UIShadow uiShadow);
    /// The transparent colour's red, green and blue with the transparent alpha.
    static engine::Color GetTransparentImageColor();
    /// Registers this instance again.
    void Init() { scr = this; }

    /// A face the interface uses: the name texts use, fontconfig's family and style, and its file in the
    /// Debian package (the first place looked).
    struct FontFace
    {
        const char* name;
        const char* family;
        const char* style;
        const char* firstGuess;
    };
    static const std::vector<FontFace>& FontFaces();
    /// The fonts behind the five UIFont slots and the icon fonts, found (engine::Fonts::Find) once a
    /// process and registered in engine::Fonts under the names that `fonts` and the icon sets use. A
    /// face not found is named once in the log and its name gets the kit's fallback face. Safe to call
    /// more than once.
    static void RegisterFonts();
    /// Name and file of each face: found, or the fallback face's file after a warning naming it.
    static std::vector<std::pair<std::string, std::string>> FindFonts(const std::vector<FontFace>& faces);
    static std::array<std::string, 5> DefaultFonts();
    static Icons DefaultIcons(Version edition);
    /// The icon set's glyph for one member, in the order of UIIcon; `Ad` for values outside it.
    static const Glyph& Pick(const Icons& set, UIIcon uiIcon);

protected:
    void OnCreate() override
    {
        scr = this;
        RegisterFonts(); // so every scene with a Resources has its fonts
    }
    void OnDestroy() override
    {
        if (scr == this) // after a reload the new one already took over
            scr = nullptr;
    }

private:
    DataBlock GetShapeForButton() const;
};

} // namespace StandardAssets
