/*
 * Checks how text is decoded, broken into lines, aligned, shrunk to a box and slanted, and how
 * font atlases are shared between sizes. Most tests get an atlas from a library object and pass
 * it, or a callback that fetches one by pixel size, to the layout code. Expected values are seldom
 * fixed pixel counts: a test first measures a word with the same font, then builds its boxes from
 * that width. Each test makes its own library, so no baked atlas carries over from one to the
 * next.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/gl/FontLibrary.h"
#include "engine/gl/TextLayout.h"

namespace {
TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes)
{
    // The literal is split because a hex escape takes every hex digit that follows, and the c of
    // "chste" is one. The two bytes C3 A4 decode to 0xE4: 3 * 64 + 0x24 = 0xE4.
    EXPECT_EQ(engine::TextLayout::DecodeUtf8("N\xC3\xA4"
                                             "chste"),
              (std::vector<int>{'N', 0xE4, 'c', 'h', 's', 't', 'e'}));
    // A lead byte with nothing after it must give one replacement and not read past the end.
    EXPECT_EQ(engine::TextLayout::DecodeUtf8("a\xC3"), (std::vector<int>{'a', 0xFFFD}));
    EXPECT_EQ(engine::TextLayout::DecodeUtf8("\xFF"
                                             "b"),
              (std::vector<int>{0xFFFD, 'b'}));
}

TEST(TextLayout, WrapsAtWordsAndAligns)
{
    engine::FontLibrary fonts;
    std::shared_ptr<engine::FontAtlas> atlas = fonts.Get(engine::FontLibrary::defaultFont, 32, false);
    ASSERT_NE(atlas, nullptr);
    // The box is far wider than the word, so this is its natural width, from which the boxes below
    // are built.
    const float word = engine::TextLayout::Layout(*atlas, "TAP", 1000, 100, {}).width;
    auto lines = [&](const char* text, float width) {
        return engine::TextLayout::Layout(*atlas, text, width, 400, {}).lineCount;
    };
    EXPECT_EQ(lines("TAP TO START", 1000), 1);
    const float twoWords = engine::TextLayout::Layout(*atlas, "TAP TO", 1000, 100, {}).width;
    // One pixel of slack lets "TAP TO" share a line but not a third word. One pixel less, in the
    // next check, parts that pair too, and "TO TAP" is no narrower, so three lines remain.
    EXPECT_EQ(lines("TAP TO TAP", twoWords + 1), 2) << "the third word goes to the next line";
    EXPECT_EQ(lines("TAP TO TAP", twoWords - 1), 3);
    EXPECT_EQ(lines("TAP\nTO", 1000), 2);
    const auto tooLong = engine::TextLayout::Layout(*atlas, "LEVEL COMPLETED", word, 400, {});
    EXPECT_EQ(tooLong.lineCount, 2) << "a word wider than the box stays whole, on a line of its own";
    EXPECT_GT(tooLong.width, word);

    struct Case
    {
        const char* what;
        engine::TextAlign align;
        float wantLeft; // where the first glyph's box starts, roughly
    };
    const float box = 400;
    // The first number of the alignment is horizontal: 0, 1 and 2 give no offset, half the spare
    // width and all of it. With a word 60 wide the glyph would start near 0, 170 and 340. The
    // tolerance of 4 covers the gap between a glyph's origin and the edge of its box.
    const Case cases[] = {
        {"left", {0, 0}, 0}, {"centre", {1, 0}, (box - word) / 2}, {"right", {2, 0}, box - word}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto r = engine::TextLayout::Layout(*atlas, "TAP", box, 100, c.align);
        ASSERT_FALSE(r.glyphs.empty());
        EXPECT_NEAR(r.glyphs.front().x0, c.wantLeft, 4.0f);
    }
    // The second number set to 1 centres vertically, so the middle of the first glyph should be
    // near 100 in a box 200 high. The tolerance is wide because a line's height also has room for
    // descenders, which capitals do not fill.
    const auto middle = engine::TextLayout::Layout(*atlas, "TAP", box, 200, {1, 1});
    EXPECT_NEAR(middle.glyphs.front().y0 + (middle.glyphs.front().y1 - middle.glyphs.front().y0) / 2, 100,
                12);
}

// A word is never torn apart: a plain text shrinks until its widest word fits the line, a best-fit text
// takes the largest size at which all of it fits the box.
TEST(TextLayout, ShrinksTextThatDoesNotFit)
{
    engine::FontLibrary fonts;
    const engine::TextLayout::AtlasAt atlasAt = [&](int size) {
        return fonts.Get(engine::FontLibrary::defaultFont, size, false);
    };
    auto fitted = [&](const char* text, float w, float h, engine::TextFit fit, bool wrap = true) {
        return engine::TextLayout::LayoutFitted(atlasAt, text, w, h, {1, 1}, fit, 1.0f, wrap);
    };
    // Measured unwrapped at size 40. The cases add 4 to let the longer word just fit, or take 0.8
    // of it so that the word must shrink to about 32.
    const float completed = fitted("COMPLETED", 1000, 100, {.size = 40}, false).layout.width;

    struct Case
    {
        const char* what;
        const char* text;
        float width, height;
        engine::TextFit fit;
        bool wrap;
        // The height-bound case leaves this at 0, since a smaller size may also change where the
        // text wraps.
        int wantLines; // 0: any
        bool shrinks;
    };
    const Case cases[] = {
        {"plain text that fits keeps its size",
         "LEVEL COMPLETED",
         completed + 4,
         400,
         {.size = 40},
         true,
         2,
         false},
        {"plain text shrinks for a word wider than the line",
         "LEVEL COMPLETED",
         completed * 0.8f,
         400,
         {.size = 40},
         true,
         2,
         true},
        {"an unwrapped text overflows at its size",
         "LEVEL COMPLETED",
         completed * 0.8f,
         400,
         {.size = 40},
         false,
         1,
         false},
        {"best fit shrinks until all lines fit the height",
         "LEVEL COMPLETED",
         completed + 4,
         60,
         {.bestFit = true, .minSize = 8, .maxSize = 40},
         true,
         0,
         true},
        {"best fit shrinks an unwrapped text to the width",
         "WITHOUT SHADOW",
         completed,
         80,
         {.bestFit = true, .minSize = 8, .maxSize = 40},
         false,
         1,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const engine::TextLayout::Fitted f = fitted(c.text, c.width, c.height, c.fit, c.wrap);
        ASSERT_NE(f.atlas, nullptr);
        const int start = c.fit.bestFit ? c.fit.maxSize : c.fit.size;
        if (c.wantLines > 0)
        {
            EXPECT_EQ(f.layout.lineCount, c.wantLines);
        }
        if (!c.shrinks)
        {
            EXPECT_EQ(f.pixelSize, start);
            // The size checks below do not apply here: the unwrapped case is meant to stay wider
            // than its box.
            continue;
        }
        EXPECT_LT(f.pixelSize, start);
        EXPECT_LE(f.layout.width, c.width + 0.5f);
        if (c.fit.bestFit)
        {
            EXPECT_LE(f.layout.height, c.height + 0.5f);
            // The largest such size: one pixel more no longer fits.
            const engine::TextFit oneMore{
                .bestFit = true, .minSize = f.pixelSize + 1, .maxSize = f.pixelSize + 1};
            // Equal smallest and largest sizes pin the fit to a single size, so its layout comes
            // back even when it overflows and can be measured.
            const auto bigger = fitted(c.text, c.width, c.height, oneMore, c.wrap);
            EXPECT_TRUE(bigger.layout.width > c.width + 0.5f || bigger.layout.height > c.height + 0.5f);
        }
    }
    // Nothing fits: the text stops at the smallest size allowed rather than vanish.
    const auto tiny = fitted("COMPLETED", 2, 2, {.bestFit = true, .minSize = 12, .maxSize = 40});
    EXPECT_EQ(tiny.pixelSize, 12);
    EXPECT_FALSE(tiny.layout.glyphs.empty());
}

TEST(FontLibrary, LargeSizesShareAtlasesAndAreDrawnAtTheSizeAsked)
{
    using engine::FontLibrary;
    // Small sizes are baked as asked; larger ones at most an eighth larger (a third past the coarse
    // sizes' start), never past the largest.
    for (int size : {1, 9, 14, 32})
        EXPECT_EQ(FontLibrary::BakedSize(size), size);
    int last = 0;
    for (int size = 33; size <= FontLibrary::largestSize; ++size)
    {
        const int baked = FontLibrary::BakedSize(size);
        ASSERT_GE(baked, size);
        // The extra 1 allows for rounding: size 33 may be baked at up to 33 + 4 + 1 = 38.
        if (size <= FontLibrary::coarseSizesFrom)
            ASSERT_LE(baked, size + size / 8 + 1) << size;
        else
            ASSERT_LE(baked, size + size / 3 + 1) << size;
        // Otherwise a larger text could be given a smaller atlas than a lesser one.
        ASSERT_GE(baked, last) << "sizes keep their order";
        last = baked;
    }
    // Past the largest size the baked one is smaller than asked, which is why the loop above stops
    // there.
    EXPECT_EQ(FontLibrary::BakedSize(2000), FontLibrary::largestSize);

    FontLibrary fonts;
    const auto atlasAt = [&](int size) { return fonts.Get(FontLibrary::defaultFont, size, false); };
    // A text growing pixel by pixel from 100 to 200 (a pop-up's animation) bakes a handful of atlases.
    std::set<const engine::FontAtlas*> atlases;
    for (int size = 100; size <= 200; ++size)
        atlases.insert(atlasAt(size).get());
    // The set holds addresses, so the 101 sizes asked for count once per distinct atlas.
    EXPECT_LE(atlases.size(), 7u);

    // Each size is drawn at its own size: as wide as a layout from an atlas baked at exactly that size.
    auto face = engine::FontFace::Load(FontLibrary::defaultFont, nullptr);
    ASSERT_NE(face, nullptr);
    for (int size : {40, 77, 150, 700})
    {
        SCOPED_TRACE(size);
        const auto shared = engine::TextLayout::LayoutFitted(atlasAt, "GO! 123", 5000, 2000, {}, {.size = size},
                                                             1.0f, false);
        // Built directly from the face, so the library's rounding of sizes plays no part in the
        // reference.
        engine::FontAtlas exact(face, size);
        const auto own = engine::TextLayout::Layout(exact, "GO! 123", 5000, 2000, {}, 1.0f, false);
        EXPECT_EQ(shared.pixelSize, size);
        EXPECT_NEAR(shared.layout.width, own.width, own.width * 0.03f);
        EXPECT_NEAR(shared.layout.height, own.height, own.height * 0.03f);
        ASSERT_EQ(shared.layout.glyphs.size(), own.glyphs.size());
        const auto& g = shared.layout.glyphs.back();
        const auto& o = own.glyphs.back();
        // Checks the quad itself, as a correct total width could hide glyphs still drawn at the
        // baked size.
        EXPECT_NEAR(g.x1 - g.x0, o.x1 - o.x0, 0.05f * (o.x1 - o.x0) + 1.0f) << "quads at the size asked";
    }
}

// Fitting a text to its box tries sizes by measuring them; only the size chosen has its glyphs baked.
TEST(FontLibrary, BestFitBakesOnlyTheSizeItChooses)
{
    using engine::FontLibrary;
    FontLibrary fonts;
    const auto atlasAt = [&](int size) { return fonts.Get(FontLibrary::defaultFont, size, false); };
    const auto f = engine::TextLayout::LayoutFitted(atlasAt, "GO!", 300, 200, {1, 1},
                                                    {.bestFit = true, .minSize = 10, .maxSize = 500}, 1.0f, false);
    ASSERT_NE(f.atlas, nullptr);
    EXPECT_LT(f.pixelSize, 500);
    EXPECT_LE(f.layout.width, 300.5f);
    EXPECT_EQ(f.layout.glyphs.size(), 3u);
    EXPECT_FALSE(f.atlas->Pixels().empty()) << "the chosen size is baked";
    // Fetching an atlas does not bake it, so asking for it here leaves the result unchanged.
    EXPECT_TRUE(atlasAt(500)->Pixels().empty()) << "the largest size was only measured";
    // Measuring agrees with the baked glyphs.
    for (int cp : {int('G'), int('O'), int('!'), 0x10FFFD /* not in the face: measured as '?' */})
        EXPECT_FLOAT_EQ(atlasAt(200)->Advance(cp), atlasAt(200)->Glyph(cp).advance);
}

TEST(FontLibrary, FindsBoldSiblingsAndFallsBack)
{
    // A name without a style gains "-Bold"; in the next check "-Regular" is replaced by it.
    EXPECT_EQ(engine::FontLibrary::BoldSibling("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(engine::FontLibrary::BoldSibling("/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"),
              "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    engine::FontLibrary fonts;
    auto missing = fonts.Get("/no/such/font.ttf", 20, false);
    ASSERT_NE(missing, nullptr);
    // A font that cannot be loaded yields the default face, not null, so the path tells which one
    // was used.
    EXPECT_EQ(missing->Face().Path(), engine::FontLibrary::defaultFont);
}
} // namespace

TEST(TextLayout, ItalicLeansGlyphsAboutTheirBaseline)
{
    engine::FontLibrary fonts;
    std::shared_ptr<engine::FontAtlas> atlas = fonts.Get(engine::FontLibrary::defaultFont, 32, false);
    ASSERT_NE(atlas, nullptr);
    const auto layout = engine::TextLayout::Layout(*atlas, "Iy", 1000, 100, {});
    ASSERT_EQ(layout.glyphs.size(), 2u);
    for (const engine::PlacedGlyph& g : layout.glyphs)
    {
        const auto upright = engine::GlyphCorners(g, {0, 100});
        const auto italic = engine::GlyphCorners(g, {0, 100}, engine::italicSlant);
        // Layout y grows downwards, so the top edge y0 is the smaller number.
        const float above = g.baseline - g.y0; // pixels of the glyph above its baseline
        const float below = g.y1 - g.baseline; // and below (the tail of the y)
        // Both sets of corners use the same origin, so it cancels out and only the slant remains:
        // a top 20 pixels above the baseline moves right by 20 times the slant.
        EXPECT_NEAR(italic[3].x - upright[3].x, engine::italicSlant * above, 1e-4f) << "the top leans right";
        EXPECT_NEAR(italic[0].x - upright[0].x, -engine::italicSlant * below, 1e-4f)
            << "a descender leans left";
        EXPECT_EQ(italic[3].y, upright[3].y) << "heights stay";
    }
    // Without a real descender the check for leaning left would compare nothing but zeros.
    EXPECT_GT(layout.glyphs[1].y1, layout.glyphs[1].baseline) << "the y reaches below the line";
}
