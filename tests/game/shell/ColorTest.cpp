/*
 * Checks the conversion from hue, saturation and value to RGB, first directly, then through the
 * call that takes degrees and percents, and last in the configuration's default colours. The same
 * shadow colour runs through all three, so a failure in the later tests alone points away from the
 * conversion. The defaults are read as they stand, with no setup before.
 */
#include <gtest/gtest.h>

#include "game/config/Config.h"
#include "game/config/HsvToRgb.h"
#include "game/shell/SA.h"

using engine::Color;
using StandardAssets::Config;

namespace {
void ExpectColor(const Color& got, const Color& want)
{
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
    // Alpha is compared exactly, as it takes no part in the hue arithmetic.
    EXPECT_EQ(got.a, want.a);
}
} // namespace

// Hue is a fraction of a full turn and may lie outside 0 to 1; saturation and value are fractions
// too.
struct HsvCase
{
    const char* what;
    float h, s, v;
    Color want;
};

TEST(HsvToRgb, FollowsTheSectorRule)
{
    // The sector is the floor of hue times 6. Hue 0.25 gives 1.5: sector 1, halfway through, so
    // red has fallen to 0.5 while green is full. Hue -0.01 gives -0.06: sector -1, which acts as
    // sector 5 and leaves blue at 0.06.
    const HsvCase cases[] = {
        {"red at hue 0", 0.0f, 1, 1, {1, 0, 0, 1}},
        {"hue 1 is sector 6: red again", 1.0f, 1, 1, {1, 0, 0, 1}},
        {"sector 3", 220.0f / 360, 1, 0.5f, {0, 0.16666675f, 0.5f, 1}},
        {"just below 0 is sector -1", -0.01f, 1, 1, {1, 0, 0.06f, 1}},
        {"sector 1: yellow-green", 0.25f, 1, 1, {0.5f, 1, 0, 1}},
        {"sector 5: magenta-red", 0.9f, 0.5f, 1, {1, 0.5f, 0.8f, 1}},
        {"no saturation: grey, any hue", 0.3f, 0, 0.4f, {0.4f, 0.4f, 0.4f, 1}},
        {"no saturation wins over no value", 0.3f, 0, 0, {0, 0, 0, 1}},
        {"no value: black", 0.3f, 1, 0, {0, 0, 0, 1}},
    };
    for (const HsvCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectColor(StandardAssets::HsvToRgb(c.h, c.s, c.v), c.want);
    }
}

TEST(SAGetColor, TakesDegreesAndPercents)
{
    const Color shadow = StandardAssets::SA::GetColor(220, 100, 50, 37.5f);
    EXPECT_FLOAT_EQ(shadow.r, 0.0f);
    // Not quite 1/6: the digits include the float rounding of the conversion, and this comparison
    // allows only four units in the last place.
    EXPECT_FLOAT_EQ(shadow.g, 0.16666675f);
    EXPECT_FLOAT_EQ(shadow.b, 0.5f);
    EXPECT_FLOAT_EQ(shadow.a, 0.375f);
    // The colour overload keeps the colour and replaces only alpha, unclamped.
    const Color c = StandardAssets::SA::GetColor(Color(0.2f, 1.5f, -0.1f, 1), 2.0f);
    EXPECT_EQ(c, Color(0.2f, 1.5f, -0.1f, 2.0f));
}

TEST(ConfigDefaults, ColoursComeFromTheirHsvValues)
{
    ExpectColor(Config::DesignSettings::Colors::shadowColor, {0, 0.16666675f, 0.5f, 0.375f});
    ExpectColor(Config::DesignSettings::customUIOutlineColor, {1, 0, 0, 1});
    ExpectColor(Config::DesignVersion::transparentColor, {0, 0, 0, 1});
}

TEST(ConfigDefaults, DesignSettingsCopyTheBuiltEdition)
{
    EXPECT_EQ(Config::DesignVersion::version, StandardAssets::Version::quimsel);
    EXPECT_EQ(Config::DesignSettings::version, Config::DesignVersion::version);
    EXPECT_EQ(Config::DesignSettings::uiFont, StandardAssets::UIFont::Tommy);
    EXPECT_EQ(Config::DesignSettings::uiEndPanelDesign, StandardAssets::UIEndPanelDesign::without);
    EXPECT_EQ(Config::DesignSettings::buttonScaling, 0.875f);
    EXPECT_EQ(Config::AnimationSettings::animationStyle, StandardAssets::AnimationStyle::PopupUpOnly);
    ExpectColor(Config::DesignSettings::transparentColor, {0, 0, 0, 1});
}
