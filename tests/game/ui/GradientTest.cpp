/*
 * Checks how UIGradient turns two colours into a texture one pixel wide and hands it to the
 * RawImage on the same object. Each test sets the global background layout or a sky preset, builds
 * a gradient through MakeGradient, and lets a frame or a direct Refresh() produce the texture. The
 * pixels are then read back row by row and compared with the blend worked out in the test. Layout
 * and colours must be set before that frame or Refresh(), since they are read while the texture is
 * built.
 */
#include "KitFixture.h"

#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "game/shell/SA.h"
#include "game/ui/UIGradient.h"

using namespace StandardAssets;

namespace {

// Texture pixels are 8 bits a channel.
void ExpectPixel(const engine::Color& got, const engine::Color& want, const std::string& what)
{
    SCOPED_TRACE(what);
    // Half of one 8-bit step, the most that rounding to a byte can shift a channel, plus a little
    // for float error. For example 0.58 is stored as 148/255 = 0.5804, which is within the 0.00196
    // allowed.
    const float tolerance = 0.5f / 255.0f + 1e-6f;
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

engine::Color Hsv(float h, float s, float v)
{
    return SA::GetColor(h, s, v, 100.0f);
}

} // namespace

class Gradient : public kittest::KitFixture
{
protected:
    // The RawImage is added first so the gradient finds it on its object. The two colours differ
    // in all four channels, alpha included, so a channel left out of the blend shows up. Each call
    // points raw at the newest image.
    UIGradient& MakeGradient(bool sky, int quality = 20)
    {
        engine::SceneObject& obj = Make("Background");
        raw = &obj.Add<engine::RawImage>();
        UIGradient& g = obj.Add<UIGradient>();
        g.sky = sky;
        g.qualitySize = quality;
        g.colorBottom = engine::Color(0.0f, 0.2f, 1.0f, 0.0f);
        g.colorTop = engine::Color(1.0f, 0.6f, 0.0f, 1.0f);
        return g;
    }
    engine::RawImage* raw = nullptr;
};

TEST_F(Gradient, LinearRampRowsRunFromBottomToJustShortOfTop)
{
    Config::DesignSettings::backgroundColor = BackgroundColor::linear;
    UIGradient& g = MakeGradient(false);
    Frames(1);
    ASSERT_TRUE(g.backgroundTexture);
    const engine::Texture& tex = *g.backgroundTexture;
    EXPECT_EQ(tex.width, 1);
    EXPECT_EQ(tex.height, 20);
    EXPECT_EQ(tex.wrapMode, engine::TextureWrapMode::Clamp);
    EXPECT_EQ(tex.filterMode, engine::FilterMode::Bilinear);
    EXPECT_EQ(raw->texture, g.backgroundTexture);
    EXPECT_EQ(UIGradient::uiGradient, &g);
    // The divisor is the row count, not the count less one, so the blend stops one step short of
    // colorTop.
    for (int k = 0; k < 20; ++k) // alpha blends too
        ExpectPixel(tex.GetPixel(0, k), engine::Color::Lerp(g.colorBottom, g.colorTop, k / 20.0f),
                    "row " + std::to_string(k));
    // Written out as numbers so the check does not lean on Lerp: green is 0.2 + 0.95 * 0.4 = 0.58
    // and blue is 1 - 0.95 = 0.05.
    ExpectPixel(tex.GetPixel(0, 19), {0.95f, 0.58f, 0.05f, 0.95f}, "top row is 95 %");
}

TEST_F(Gradient, DrittelKeepsTheLowerTwoThirdsSolid)
{
    Config::DesignSettings::backgroundColor = BackgroundColor::drittel;
    UIGradient& g = MakeGradient(false);
    Frames(1);
    const engine::Texture& tex = *g.backgroundTexture;
    // Three times the quality of 20. The assert stops the test before it reads rows that do not
    // exist.
    ASSERT_EQ(tex.height, 60);
    for (int row = 0; row < 40; ++row)
        ExpectPixel(tex.GetPixel(0, row), g.colorBottom, "row " + std::to_string(row));
    // Row 40 has k = 0 and is still the plain bottom colour, so the ramp joins the solid part
    // without a jump; row 59 is at 95 %.
    for (int k = 0; k < 20; ++k)
        ExpectPixel(tex.GetPixel(0, 40 + k), engine::Color::Lerp(g.colorBottom, g.colorTop, k / 20.0f),
                    "row " + std::to_string(40 + k));
}

TEST_F(Gradient, SkyPresetsSetBothColours)
{
    struct SkyCase
    {
        UIGradient::SkyColor sky;
        engine::Color top, bottom;
    };
    const SkyCase cases[] = {
        {UIGradient::SkyColor::blue, Hsv(210, 87.5f, 100), Hsv(195, 37.5f, 100)},
        {UIGradient::SkyColor::orange, Hsv(25, 87.5f, 100), Hsv(50, 37.5f, 100)},
        {UIGradient::SkyColor::green, Hsv(160, 87.5f, 87.5f), Hsv(75, 37.5f, 100)},
        {UIGradient::SkyColor::purple, Hsv(280, 87.5f, 100), Hsv(320, 37.5f, 100)},
        {UIGradient::SkyColor::red, Hsv(345, 87.5f, 100), Hsv(15, 37.5f, 100)},
        {UIGradient::SkyColor::space, Hsv(220, 100, 25), Hsv(205, 100, 25)},
        {UIGradient::SkyColor::beach, Hsv(320, 75, 100), Hsv(50, 75, 100)},
    };
    for (const SkyCase& c : cases)
    {
        UIGradient& g = MakeGradient(true);
        g.skyColor = c.sky;
        g.Refresh();
        const std::string what = "sky " + std::to_string(static_cast<int>(c.sky));
        ExpectPixel(g.colorTop, c.top, what + " top");
        ExpectPixel(g.colorBottom, c.bottom, what + " bottom");
        // Row 0 is the pure bottom colour in both the linear and the drittel layout, so this holds
        // whichever is set. It also shows that the preset is applied before the texture is filled.
        ExpectPixel(g.backgroundTexture->GetPixel(0, 0), c.bottom, what + " row 0");
    }
    // Without the preset, or with an unknown one, the editor's colours stay.
    for (bool sky : {false, true})
    {
        UIGradient& g = MakeGradient(sky);
        g.skyColor = static_cast<UIGradient::SkyColor>(12);
        const engine::Color top = g.colorTop;
        g.Refresh();
        EXPECT_EQ(g.colorTop, top);
    }
}

TEST_F(Gradient, BrokenSizeOrLayoutStillGivesABackground)
{
    for (int quality : {0, -5})
    {
        SCOPED_TRACE(quality);
        Config::DesignSettings::backgroundColor = BackgroundColor::linear;
        UIGradient& g = MakeGradient(false, quality);
        g.Refresh();
        ASSERT_TRUE(g.backgroundTexture);
        EXPECT_EQ(g.backgroundTexture->height, UIGradient::defaultQualitySize);
    }
    // A layout value outside the enum. With 20 rows, row 10 is exactly halfway, which tells the
    // full ramp from one squeezed into the top third.
    Config::DesignSettings::backgroundColor = static_cast<BackgroundColor>(7);
    UIGradient& g = MakeGradient(false);
    g.Refresh();
    EXPECT_EQ(g.backgroundTexture->height, 20); // the full-height ramp
    ExpectPixel(g.backgroundTexture->GetPixel(0, 10), engine::Color::Lerp(g.colorBottom, g.colorTop, 0.5f),
                "mid");
}

TEST_F(Gradient, EachRefreshBuildsANewTextureAndReleasesTheOld)
{
    UIGradient& g = MakeGradient(true);
    g.Refresh();
    // A weak pointer does not keep the texture alive, so it expires only when no owner is left.
    // The version is copied now because the old texture is gone after the second Refresh().
    std::weak_ptr<engine::Texture> first = g.backgroundTexture;
    const uint64_t version = g.backgroundTexture->version;
    g.Refresh();
    EXPECT_TRUE(first.expired());
    EXPECT_GT(version, 1u); // uploaded: Apply() bumped it
}
