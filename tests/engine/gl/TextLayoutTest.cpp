#include <gtest/gtest.h>

#include "engine/gl/FontLibrary.h"
#include "engine/gl/TextLayout.h"

namespace {
TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes)
{
    EXPECT_EQ(engine::TextLayout::DecodeUtf8("N\xC3\xA4" "chste"), (std::vector<int>{'N', 0xE4, 'c', 'h', 's', 't', 'e'}));
    EXPECT_EQ(engine::TextLayout::DecodeUtf8("a\xC3"), (std::vector<int>{'a', 0xFFFD}));
    EXPECT_EQ(engine::TextLayout::DecodeUtf8("\xFF" "b"), (std::vector<int>{0xFFFD, 'b'}));
}

TEST(TextLayout, WrapsAtWordsAndAligns)
{
    engine::FontLibrary fonts;
    std::shared_ptr<engine::FontAtlas> atlas = fonts.Get(engine::FontLibrary::defaultFont, 32, false);
    ASSERT_NE(atlas, nullptr);
    const float word = engine::TextLayout::Layout(*atlas, "TAP", 1000, 100, {}).width;
    auto lines = [&](const char* text, float width) {
        return engine::TextLayout::Layout(*atlas, text, width, 400, {}).lineCount;
    };
    EXPECT_EQ(lines("TAP TO START", 1000), 1);
    const float twoWords = engine::TextLayout::Layout(*atlas, "TAP TO", 1000, 100, {}).width;
    EXPECT_EQ(lines("TAP TO TAP", twoWords + 1), 2) << "the third word goes to the next line";
    EXPECT_EQ(lines("TAP TO TAP", twoWords - 1), 3);
    EXPECT_EQ(lines("TAP\nTO", 1000), 2);
    EXPECT_GE(lines("VELKORISVELKORIS", word), 3) << "a word wider than the box breaks between letters";

    struct Case
    {
        const char* what;
        engine::TextAlign align;
        float wantLeft;     // where the first glyph's box starts, roughly
    };
    const float box = 400;
    const Case cases[] = {{"left", {0, 0}, 0}, {"centre", {1, 0}, (box - word) / 2}, {"right", {2, 0}, box - word}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto r = engine::TextLayout::Layout(*atlas, "TAP", box, 100, c.align);
        ASSERT_FALSE(r.glyphs.empty());
        EXPECT_NEAR(r.glyphs.front().x0, c.wantLeft, 4.0f);
    }
    const auto middle = engine::TextLayout::Layout(*atlas, "TAP", box, 200, {1, 1});
    EXPECT_NEAR(middle.glyphs.front().y0 + (middle.glyphs.front().y1 - middle.glyphs.front().y0) / 2, 100, 12);
}

TEST(FontLibrary, FindsBoldSiblingsAndFallsBack)
{
    EXPECT_EQ(engine::FontLibrary::BoldSibling("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(engine::FontLibrary::BoldSibling("/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"),
              "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    engine::FontLibrary fonts;
    auto missing = fonts.Get("/no/such/font.ttf", 20, false);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Face().Path(), engine::FontLibrary::defaultFont);
}
} // namespace
