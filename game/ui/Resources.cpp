#include "game/ui/Resources.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Shadow.h"
#include "game/config/Config.h"
#include "game/config/HsvToRgb.h"

#include <filesystem>

namespace StandardAssets {

namespace {

// A palette entry as hue in degrees, saturation and value in percent.
struct Hsv
{
    float h, s, v;
};

constexpr Hsv black{0, 0, 0};
constexpr Hsv white{240, 0, 100};
// The design leaves three entries open. Pink is black on every layer, so its glow ends in a light pink
// that makes the pulse read as pink; the pelsker dark set steps its navy front down for back and outline,
// the way every other set darkens from front to outline.
constexpr Hsv pinkGlowEnd{330, 50, 100};
constexpr Hsv pelskerDarkOutline{215, 92.5f, 20};
constexpr Hsv pelskerDarkBack{215, 92.5f, 27.5f};

using Row = std::array<Hsv, 6>;
using Table = std::array<Row, 9>; // by UIColors

constexpr Row tavrolBlue{
    {{218, 100, 100}, {210, 100, 100}, {202, 100, 100}, {210, 100, 100}, {190, 25, 100}, {170, 100, 100}}};
constexpr Row gold{
    {{22, 100, 100}, {30, 100, 100}, {38, 100, 100}, {30, 100, 100}, {46, 25, 100}, {54, 100, 100}}};
constexpr Row green{
    {{150, 100, 62.5f}, {135, 100, 75}, {100, 100, 100}, {135, 100, 75}, {80, 100, 100}, {70, 100, 100}}};
constexpr Row red{
    {{340, 100, 75}, {345, 100, 87.5f}, {0, 75, 100}, {345, 100, 87.5f}, {345, 100, 100}, {10, 100, 100}}};
constexpr Row purple{
    {{280, 100, 100}, {290, 100, 100}, {300, 100, 100}, {290, 100, 100}, {345, 100, 100}, {345, 100, 100}}};
constexpr Row orange{
    {{10, 100, 100}, {20, 100, 100}, {25, 100, 100}, {20, 100, 100}, {35, 100, 100}, {35, 100, 100}}};
constexpr Row pink{{black, black, black, black, black, pinkGlowEnd}};
constexpr Row grey{{{0, 0, 50}, {0, 0, 62.5f}, {0, 0, 75}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}}};

constexpr Table tavrolTable{{tavrolBlue, gold, green, red, purple, orange, pink, grey, tavrolBlue}};

constexpr Table pelskerTable{
    {tavrolBlue, gold, green, red, purple, orange, pink, grey,
     Row{{pelskerDarkOutline, pelskerDarkBack, {215, 92.5f, 35}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}}}}};

// quimsel replaces back and front of most colours (and grey's outline); dark stays the plain blue.
constexpr Row With(Row row, Hsv back, Hsv front)
{
    row[1] = back;
    row[2] = front;
    return row;
}
constexpr Row quimselGrey()
{
    Row row = With(grey, {219, 25, 50}, {219, 12, 75});
    row[0] = {220, 25, 50};
    return row;
}
constexpr Table quimselTable{
    {With(tavrolBlue, {207, 87, 75}, {203, 80, 95}), With(gold, {30, 87, 75}, {35, 80, 100}),
     With(green, {153, 100, 72}, {130, 80, 95}), With(red, {350, 87, 75}, {5, 75, 95}),
     With(purple, {285, 87, 75}, {295, 80, 95}), orange, pink, quimselGrey(), tavrolBlue}};

// ardune: one light outline and a white back for every colour.
constexpr Row Ardune(Hsv front, Hsv icon, Hsv gloss, Hsv glowEnd)
{
    return Row{{{223, 10, 87.5f}, white, front, icon, gloss, glowEnd}};
}
constexpr Table arduneTable{{
    Ardune({235, 75, 95}, {210, 100, 100}, {190, 25, 100}, {170, 100, 100}),
    Ardune({15, 75, 95}, {30, 100, 100}, {46, 25, 100}, {54, 100, 100}),
    Ardune({150, 100, 82.5f}, {135, 100, 75}, {80, 100, 100}, {70, 100, 100}),
    Ardune({355, 75, 95}, {345, 100, 87.5f}, {345, 100, 100}, {10, 100, 100}),
    Ardune({300, 100, 100}, {290, 100, 100}, {345, 100, 100}, {345, 100, 100}),
    Ardune({25, 100, 100}, {20, 100, 100}, {35, 100, 100}, {35, 100, 100}),
    Ardune(black, black, black, pinkGlowEnd),
    Ardune({0, 0, 75}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}),
    Ardune({215, 92.5f, 35}, {0, 0, 62.5f}, {0, 0, 100}, {0, 0, 100}),
}};

engine::Color Convert(const Hsv& c)
{
    return HsvToRgb(c.h / 360.0f, c.s / 100.0f, c.v / 100.0f);
}

const Table& TableOf(Version edition)
{
    switch (edition)
    {
    case Version::quimsel:
        return quimselTable;
    case Version::ardune:
        return arduneTable;
    case Version::pelsker:
        return pelskerTable;
    case Version::tavrol:
    default:
        return tavrolTable;
    }
}

} // namespace

Resources::Palette& Resources::GetColors(UIColors color)
{
    const int index = static_cast<int>(color);
    const Table& table = TableOf(Config::DesignSettings::version);
    // An unknown colour keeps the buffer as the last request left it rather than reading past the table.
    if (index >= 0 && index < static_cast<int>(table.size()))
        for (size_t i = 0; i < colors.size(); ++i)
            colors[i] = Convert(table[static_cast<size_t>(index)][i]);

    switch (Config::DesignSettings::uiOutline)
    {
    case UIDesignOutline::white:
        colors[0] = engine::Color(1, 1, 1, 1);
        break;
    case UIDesignOutline::colored:
        break;
    case UIDesignOutline::black:
        colors[0] = engine::Color(0, 0, 0, 1);
        break;
    case UIDesignOutline::green:
        colors[0] = Convert({150, 100, 75});
        break;
    case UIDesignOutline::red:
        colors[0] = Convert({350, 100, 87.5f});
        break;
    case UIDesignOutline::blue:
        colors[0] = Convert({218, 100, 100});
        break;
    case UIDesignOutline::gold:
        colors[0] = Convert({35, 100, 100});
        break;
    case UIDesignOutline::custom:
        colors[0] = Config::DesignSettings::customUIOutlineColor;
        break;
    case UIDesignOutline::bluegrey:
        colors[0] = Convert({220, 25, 37.5f});
        break;
    }
    return colors;
}

DataBlock Resources::GetShape(UIType uiType) const
{
    if (uiType == UIType::Button)
        return GetShapeForButton();
    return DataBlock{};
}

DataBlock Resources::GetShapeForButton() const
{
    const UIColorDesign design = Config::DesignSettings::uiColorDesign;
    const bool inner = design == UIColorDesign::inner;
    if (!inner && design != UIColorDesign::mono && design != UIColorDesign::outer)
        return DataBlock{};
    switch (Config::DesignSettings::uiShapeDesign)
    {
    case UIShapeDesign::round:
        return DataBlock{100, 100, 100, 100};
    case UIShapeDesign::rounded:
        return inner ? DataBlock{37.5f, 32.5f, 32.5f, 27.5f} : DataBlock{37.5f, 37.5f, 30, 25};
    case UIShapeDesign::edge:
        return inner ? DataBlock{20, 15, 15, 10} : DataBlock{20, 20, 15, 12.5f};
    }
    return DataBlock{};
}

const Resources::Glyph& Resources::Pick(const Icons& set, UIIcon uiIcon)
{
    switch (uiIcon)
    {
    case UIIcon::Lock:
        return set.lock;
    case UIIcon::Shop:
        return set.shop;
    case UIIcon::Settings:
        return set.settings;
    case UIIcon::Sound:
        return set.sound;
    case UIIcon::Haptic:
        return set.haptic;
    case UIIcon::Back:
        return set.back;
    case UIIcon::Restart:
        return set.restart;
    case UIIcon::Alert:
        return set.alert;
    case UIIcon::x:
        return set.x;
    case UIIcon::Ad:
    default:
        return set.ad;
    }
}

const Resources::Glyph& Resources::GetIcon(UIIcon uiIcon) const
{
    switch (Config::DesignSettings::version)
    {
    case Version::tavrol:
        return Pick(tavrol, uiIcon);
    case Version::ardune:
        return Pick(ardune, uiIcon);
    case Version::quimsel:
    case Version::pelsker:
    default:
        return Pick(quimsel, uiIcon);
    }
}

const std::string* Resources::GetFont()
{
    if (!scr)
        return nullptr;
    const int index = static_cast<int>(Config::DesignSettings::uiFont);
    if (index < 0 || index >= static_cast<int>(scr->fonts.size()))
        return &scr->fonts[0];
    return &scr->fonts[static_cast<size_t>(index)];
}

void Resources::SetShadow(engine::SceneObject& obj, UIShadow uiShadow)
{
    for (engine::Shadow* old : obj.GetAll<engine::Shadow>())
        old->SetEnabled(false);
    engine::Shadow& shadow = obj.Add<engine::Shadow>();
    if (!Config::DesignSettings::textShadow)
    {
        shadow.SetEnabled(false);
        return;
    }
    shadow.SetEnabled(uiShadow == UIShadow::ShadowEnabled);
    shadow.effectColor = Config::DesignSettings::Colors::shadowColor;
    shadow.effectDistance = Config::DesignSettings::shadowOffset;
}

engine::Color Resources::GetTransparentImageColor()
{
    return Config::DesignSettings::transparentColor.WithAlpha(Config::DesignSettings::transparentAlpha);
}

const std::vector<Resources::FontFace>& Resources::FontFaces()
{
    // The first guesses are where the Debian font packages put the files (scripts/install-deps.sh).
    static const std::vector<FontFace> faces = {
        // A heavy geometric display face for headlines.
        {"Heavitas", "League Spartan", "ExtraBold", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-ExtraBold.otf"},
        // A tall condensed face.
        {"Valken", "Bebas Neue", "Bold", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf"},
        // A rounded face: the default interface font.
        {"Tommy", "Quicksand", "Bold", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
        // A heavy display face with rounded stroke ends: reads well in capitals and, being narrow,
        // leaves room on the small buttons.
        {"Titan", "Dosis", "ExtraBold", "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf"},
        // A plain sans; texts in it are set bold.
        {"Sans", "Open Sans", "Regular", "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf"},
        // Icon fonts, one style per edition: solid pictograms, filled material symbols, outlined symbols.
        {"FontAwesome", "FontAwesome", "Regular", "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"},
        {"MaterialIcons", "Material Icons", "Regular",
         "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"},
        {"MaterialDesignIcons", "Material Design Icons", "Regular",
         "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"},
    };
    return faces;
}

std::vector<std::pair<std::string, std::string>> Resources::FindFonts(const std::vector<FontFace>& faces)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const FontFace& f : faces)
    {
        std::string path = engine::Fonts::Find(f.family, f.style, f.firstGuess);
        if (path.empty())
        {
            engine::Log::Warning("Resources", std::string("font ") + f.family + " " + f.style + " (" + f.name +
                                                  ") not found, first looked for at " + f.firstGuess +
                                                  "; its texts use " + engine::Fonts::fallbackFamily);
            path = engine::Fonts::FallbackPath();
        }
        out.emplace_back(f.name, path);
    }
    return out;
}

void Resources::RegisterFonts()
{
    // Found once a process: every scene's Resources registers them, and a face that is missing is
    // named once, not at every scene.
    static const std::vector<std::pair<std::string, std::string>> found = FindFonts(FontFaces());
    for (const auto& [name, path] : found)
        if (!engine::Fonts::IsRegistered(name) || engine::Fonts::Path(name) != path)
            engine::Fonts::Register(name, path);
}

std::array<std::string, 5> Resources::DefaultFonts()
{
    return {"Heavitas", "Valken", "Tommy", "Titan", "Sans"};
}

Resources::Icons Resources::DefaultIcons(Version edition)
{
    // Fields in the order ad, shop, lock, settings, haptic, sound, back, restart, alert, x.
    auto set = [](const char* font, std::array<uint32_t, 10> cp) {
        return Icons{{font, cp[0]}, {font, cp[1]}, {font, cp[2]}, {font, cp[3]}, {font, cp[4]},
                     {font, cp[5]}, {font, cp[6]}, {font, cp[7]}, {font, cp[8]}, {font, cp[9]}};
    };
    switch (edition)
    {
    case Version::tavrol:
        // Solid pictograms: play-circle, shopping-cart, lock, cog, mobile, volume-up, arrow-left,
        // refresh, exclamation-triangle, times.
        return set("FontAwesome",
                   {0xf144, 0xf07a, 0xf023, 0xf013, 0xf10b, 0xf028, 0xf060, 0xf021, 0xf071, 0xf00d});
    case Version::ardune:
        // Filled material symbols: ondemand_video, shopping_cart, lock, settings, vibration, volume_up,
        // arrow_back, replay, warning, close.
        return set("MaterialIcons",
                   {0xe63a, 0xe8cc, 0xe897, 0xe8b8, 0xe62d, 0xe050, 0xe5c4, 0xe042, 0xe002, 0xe5cd});
    case Version::quimsel:
    case Version::pelsker:
    default:
        // Outlined symbols: play-box-outline, cart-outline, lock-outline, settings-box, vibrate,
        // music-note, arrow-left-bold-circle-outline, rotate-left, alert-circle-outline,
        // close-circle-outline.
        return set("MaterialDesignIcons",
                   {0xf40b, 0xf111, 0xf341, 0xf494, 0xf566, 0xf387, 0xf050, 0xf465, 0xf5d6, 0xf15a});
    }
}

} // namespace StandardAssets
