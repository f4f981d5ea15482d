/*
 * Checks the lookups in Resources that turn the global design settings into corner radii, icon
 * glyphs and fonts, and that the glyphs and fonts it names really exist on disk. The lookup tests
 * build a Resources object directly, with no scene or engine, and change the settings between
 * calls. The font tests register the fonts, resolve each name to a path through engine::Fonts, and
 * let stb_truetype search the file for the glyph. Registration has to come before a path is asked
 * for.
 */
#include <gtest/gtest.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "DesignGuard.h"
#include "engine/ui/Fonts.h"
#include "game/ui/Resources.h"

using StandardAssets::Config;
using StandardAssets::DataBlock;
using StandardAssets::Resources;
using StandardAssets::UIColorDesign;
using StandardAssets::UIFont;
using StandardAssets::UIIcon;
using StandardAssets::UIShapeDesign;
using StandardAssets::UIType;
using StandardAssets::Version;

TEST(ResourcesGetShape, ButtonRadiiFollowShapeAndColourDesign)
{
    kittest::DesignGuard guard;
    struct ShapeCase
    {
        UIShapeDesign shape;
        UIColorDesign design;
        DataBlock want;
    };
    // Round ignores the colour design, and outer shares mono's radii; only inner has its own. An
    // unknown shape or an unknown design gives all zeros, even when the other value is valid.
    const ShapeCase cases[] = {
        {UIShapeDesign::round, UIColorDesign::mono, {100, 100, 100, 100}},
        {UIShapeDesign::round, UIColorDesign::inner, {100, 100, 100, 100}},
        {UIShapeDesign::round, UIColorDesign::outer, {100, 100, 100, 100}},
        {UIShapeDesign::rounded, UIColorDesign::mono, {37.5f, 37.5f, 30, 25}},
        {UIShapeDesign::rounded, UIColorDesign::outer, {37.5f, 37.5f, 30, 25}},
        {UIShapeDesign::rounded, UIColorDesign::inner, {37.5f, 32.5f, 32.5f, 27.5f}},
        {UIShapeDesign::edge, UIColorDesign::mono, {20, 20, 15, 12.5f}},
        {UIShapeDesign::edge, UIColorDesign::outer, {20, 20, 15, 12.5f}},
        {UIShapeDesign::edge, UIColorDesign::inner, {20, 15, 15, 10}},
        {static_cast<UIShapeDesign>(7), UIColorDesign::inner, {}},
        {UIShapeDesign::rounded, static_cast<UIColorDesign>(7), {}},
    };
    Resources resources;
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "shape " << static_cast<int>(c.shape) << " design " << static_cast<int>(c.design));
        Config::DesignSettings::uiShapeDesign = c.shape;
        Config::DesignSettings::uiColorDesign = c.design;
        const DataBlock got = resources.GetShape(UIType::Button);
        EXPECT_EQ(got.a, c.want.a);
        EXPECT_EQ(got.b, c.want.b);
        EXPECT_EQ(got.c, c.want.c);
        EXPECT_EQ(got.d, c.want.d);
        EXPECT_EQ(got.e, 0.0f);
        EXPECT_EQ(got.f, 0.0f);
        // Only buttons have radii here; a panel gets zeros under each of the same settings.
        const DataBlock panel = resources.GetShape(UIType::Panel);
        EXPECT_EQ(panel.a + panel.b + panel.c + panel.d + panel.e + panel.f, 0.0f);
    }
}

TEST(ResourcesGetIcon, EditionPicksTheSetAndPelskerSharesQuimsels)
{
    kittest::DesignGuard guard;
    Resources resources;
    // The code points are plain markers: the number that comes back tells which set was read.
    resources.tavrol.settings = {"T", 1};
    resources.ardune.settings = {"A", 2};
    resources.quimsel.settings = {"Q", 3};
    // Differs from the settings marker 3, so the unknown icon below can be seen to fall back to ad
    // and not to some other field.
    resources.quimsel.ad = {"Q", 4};
    const std::pair<Version, uint32_t> cases[] = {
        {Version::tavrol, 1}, {Version::ardune, 2}, {Version::quimsel, 3}, {Version::pelsker, 3}};
    for (const auto& [edition, want] : cases)
    {
        Config::DesignSettings::version = edition;
        EXPECT_EQ(resources.GetIcon(UIIcon::Settings).codePoint, want);
    }
    Config::DesignSettings::version = Version::pelsker;
    EXPECT_EQ(resources.GetIcon(UIIcon::Ad).codePoint, 4u);
    EXPECT_EQ(resources.GetIcon(static_cast<UIIcon>(42)).codePoint, 4u); // unknown members show the ad icon
}

TEST(ResourcesGetIcon, EveryMemberNamesItsOwnField)
{
    // Filled in the order the fields are declared, so the numbers 1 to 10 are field positions.
    // Reordering the fields of Icons means changing the expected numbers too.
    const Resources::Icons set{{"f", 1}, {"f", 2}, {"f", 3}, {"f", 4}, {"f", 5},
                               {"f", 6}, {"f", 7}, {"f", 8}, {"f", 9}, {"f", 10}};
    // Fields are ad, shop, lock, settings, haptic, sound, back, restart, alert, x.
    const std::pair<UIIcon, uint32_t> cases[] = {
        {UIIcon::Lock, 3},  {UIIcon::Ad, 1},     {UIIcon::Shop, 2}, {UIIcon::Settings, 4},
        {UIIcon::Sound, 6}, {UIIcon::Haptic, 5}, {UIIcon::Back, 7}, {UIIcon::Restart, 8},
        {UIIcon::Alert, 9}, {UIIcon::x, 10}};
    for (const auto& [member, want] : cases)
    {
        SCOPED_TRACE(static_cast<int>(member));
        EXPECT_EQ(Resources::Pick(set, member).codePoint, want);
    }
}

namespace {

// The glyph index of `codePoint` in the font file, or 0 when the font has no such glyph.
int GlyphIndex(const std::string& path, uint32_t codePoint)
{
    // Each font file is read once and kept for the whole run, since the icon test alone makes ten
    // lookups in each of three fonts. The bytes must also outlive info, which points into them and
    // makes no copy.
    static std::map<std::string, std::vector<unsigned char>> files;
    std::vector<unsigned char>& bytes = files[path];
    // A file that could not be read leaves its entry empty, so the next call tries it again.
    if (bytes.empty())
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // -1 means a missing or empty file and -2 a file that is not a usable font. Callers ask for a
    // result above 0, so both fail like a missing glyph, and the printed number tells the three
    // apart.
    if (bytes.empty())
        return -1;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)))
        return -2;
    return stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
}

// The pointers lead into s, which must outlive the list. A new icon field has to be added here by
// hand, and the count of ten in the test below raised, or its glyph goes unchecked.
std::vector<const Resources::Glyph*> All(const Resources::Icons& s)
{
    return {&s.ad, &s.shop, &s.lock, &s.settings, &s.haptic, &s.sound, &s.back, &s.restart, &s.alert, &s.x};
}

} // namespace

TEST(ResourcesIcons, EachEditionHasAllTenGlyphsInItsOwnInstalledFont)
{
    Resources::RegisterFonts();
    // Nothing is assigned to it, so the glyphs tested are the defaults that Resources starts with.
    Resources resources;
    std::set<std::string> fontsUsed;
    for (const auto& [name, set] :
         {std::pair<const char*, const Resources::Icons*>{"tavrol", &resources.tavrol},
          {"ardune", &resources.ardune},
          {"quimsel", &resources.quimsel}})
    {
        std::set<uint32_t> codePoints;
        // The ad icon sets the font that the other nine are compared with.
        const std::string font = set->ad.font;
        fontsUsed.insert(font);
        const std::string path = engine::Fonts::Path(font);
        for (const Resources::Glyph* glyph : All(*set))
        {
            SCOPED_TRACE(testing::Message() << name << " U+" << std::hex << glyph->codePoint);
            EXPECT_EQ(glyph->font, font); // one style per edition
            EXPECT_GT(GlyphIndex(path, glyph->codePoint), 0) << path;
            // A set drops duplicates, so two icons with the same code point leave fewer than ten
            // entries.
            codePoints.insert(glyph->codePoint);
        }
        EXPECT_EQ(codePoints.size(), 10u) << name << ": two icons share a glyph";
    }
    EXPECT_EQ(fontsUsed.size(), 3u) << "the three editions must not share an icon font";
}

TEST(ResourcesFonts, FiveSlotsAreInstalledFontsWithLetters)
{
    Resources::RegisterFonts();
    const auto names = Resources::DefaultFonts();
    std::set<std::string> paths;
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const std::string path = engine::Fonts::Path(name);
        EXPECT_GT(GlyphIndex(path, 'A'), 0) << path;
        EXPECT_GT(GlyphIndex(path, '0'), 0) << path;
        // Paths are collected instead of names, so two slots that resolve to the same file are
        // caught even though their names differ.
        paths.insert(path);
    }
    EXPECT_EQ(paths.size(), 5u);
}

TEST(ResourcesGetFont, NullWithoutAnInstanceThenTheConfiguredSlot)
{
    kittest::DesignGuard guard;
    // The instance pointer is not a design setting, so it is saved here and put back by hand at
    // the end.
    Resources* before = Resources::scr;
    Resources::scr = nullptr;
    EXPECT_EQ(Resources::GetFont(), nullptr);
    Resources resources;
    resources.Init();
    // The value 9 is outside the enum and falls back to the first slot, Heavitas.
    const std::pair<UIFont, const char*> cases[] = {
        {UIFont::Heavitas, "Heavitas"}, {UIFont::Valken, "Valken"}, {UIFont::Tommy, "Tommy"},
        {UIFont::Titan, "Titan"},       {UIFont::Sans, "Sans"},     {static_cast<UIFont>(9), "Heavitas"}};
    for (const auto& [font, want] : cases)
    {
        Config::DesignSettings::uiFont = font;
        ASSERT_NE(Resources::GetFont(), nullptr);
        EXPECT_EQ(*Resources::GetFont(), want);
    }
    // Put back before the local Resources is destroyed, so the static pointer is not left aimed at
    // a dead object for later tests.
    Resources::scr = before;
}
