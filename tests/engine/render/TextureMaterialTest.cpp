/*
 * Checks how textures store and look up colours and how materials hold colours by name. The
 * texture tests write texels, then read them back under different wrap and filter modes. The
 * material test covers defaults, added properties and the independence of copies.
 */
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

using engine::Color;
using engine::Texture;

TEST(Texture, WrapsOrClampsReadsAndIgnoresWritesOutside)
{
    Texture tex(4, 2);
    tex.SetPixel(0, 0, {1, 0, 0, 1});
    tex.SetPixel(3, 1, {0, 0, 1, 1});
    tex.SetPixel(4, 0, {0, 1, 0, 1}); // outside: no effect, no overrun
    tex.SetPixel(-1, 0, {0, 1, 0, 1});
    // Four bytes per texel, 4 x 2 x 4 = 32: the writes outside did not grow the storage.
    EXPECT_EQ(tex.pixels.size(), 4u * 2u * 4u);
    EXPECT_EQ(tex.GetPixel(1, 0), Color::White());

    tex.wrapMode = engine::TextureWrapMode::Clamp;
    EXPECT_EQ(tex.GetPixel(-5, -5), Color(1, 0, 0, 1));
    EXPECT_EQ(tex.GetPixel(9, 9), Color(0, 0, 1, 1));
    tex.wrapMode = engine::TextureWrapMode::Repeat;
    EXPECT_EQ(tex.GetPixel(4, 2), Color(1, 0, 0, 1));
    // Repeat must also work below zero, where the remainder in C++ is negative: -1 has to become 3
    // across and 1 up.
    EXPECT_EQ(tex.GetPixel(-1, -1), Color(0, 0, 1, 1));
}

TEST(Texture, StoresBytesRoundedAndClampedAndFiltersBetweenTexels)
{
    Texture tex(2, 1);
    tex.SetPixel(0, 0, {0.5f, -1.0f, 2.0f, 0.0f});
    // 0.5 * 255 = 127.5 rounds up to 128; cutting it off would give 127.
    EXPECT_EQ(tex.pixels[0], 128);
    EXPECT_EQ(tex.pixels[1], 0);
    EXPECT_EQ(tex.pixels[2], 255);
    EXPECT_EQ(tex.pixels[3], 0);

    tex.SetPixels({Color::Black(), Color::White()});
    // The two texel centres lie at 0.25 and 0.75, so 0.5 is half-way and mixes black and white
    // equally.
    const Color mid = tex.GetPixelBilinear(0.5f, 0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    tex.filterMode = engine::FilterMode::Point;
    EXPECT_EQ(tex.GetPixelBilinear(0.2f, 0.5f), Color::Black());
    // The list must have one colour per texel, here two.
    EXPECT_THROW(tex.SetPixels({Color::Black()}), engine::AssertionFailed);
    EXPECT_THROW(Texture(0, 4), engine::AssertionFailed);

    const uint64_t v = tex.version;
    tex.Apply();
    EXPECT_NE(tex.version, v);
}

TEST(Material, KnowsItsColourPropertiesAndTheirDefaults)
{
    engine::Material mat;
    EXPECT_EQ(mat.GetColor("_Color"), Color::White());
    EXPECT_EQ(mat.GetColor("_EmissionColor"), Color::Black());
    // An unknown name reads as black and does not fail, so HasProperty is needed to tell it from a
    // colour that really is black.
    EXPECT_EQ(mat.GetColor("_Nothing"), Color::Black());
    EXPECT_TRUE(mat.HasProperty("_EmissionColor"));
    EXPECT_FALSE(mat.HasProperty("_Nothing"));
    mat.SetColor("_RimColor", {0, 1, 0, 1});
    EXPECT_TRUE(mat.HasProperty("_RimColor"));
    engine::Material copy = mat; // a material copied for one object changes alone
    copy.SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(mat.color(), Color::White());
    EXPECT_EQ(copy.color(), Color(1, 0, 0, 1));
}
