// Faces read from outside files: a damaged face must never crash the game or draw its texts blank; it
// falls back to the kit's face with one warning that names the file. Run under AddressSanitizer too
// (scripts/sanitize.sh), which catches any read past a face's bytes.
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gl/FontAtlas.h"
#include "engine/gl/FontFace.h"
#include "engine/gl/FontLibrary.h"
#include "engine/ui/Fonts.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U32(const Bytes& b, size_t at)
{
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

void PutU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// Where a table's directory entry lies, and the table itself.
struct Table
{
    size_t entry = 0, offset = 0, length = 0;
};

std::optional<Table> Find(const Bytes& b, const char tag[5])
{
    const size_t count = (size_t{b[4]} << 8) | b[5];
    for (size_t i = 0; i < count; ++i)
    {
        const size_t e = 12 + 16 * i;
        if (std::string(reinterpret_cast<const char*>(&b[e]), 4) == tag)
            return Table{e, U32(b, e + 8), U32(b, e + 12)};
    }
    return std::nullopt;
}

// Fills a table with a byte, if the face has it.
bool Fill(Bytes& b, const char tag[5], unsigned char value)
{
    const auto t = Find(b, tag);
    if (!t)
        return false;
    std::fill(b.begin() + static_cast<ptrdiff_t>(t->offset), b.begin() + static_cast<ptrdiff_t>(t->offset + t->length),
              value);
    return true;
}

struct Damage
{
    const char* name;
    // Damages the bytes; false when it does not apply to this face (it has no such table).
    std::function<bool(Bytes&)> apply;
};

const std::vector<Damage>& Damages()
{
    static const std::vector<Damage> damages = {
        {"empty", [](Bytes& b) { b.clear(); return true; }},
        {"cut to its header", [](Bytes& b) { b.resize(12); return true; }},
        {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); return true; }},
        {"last byte cut", [](Bytes& b) { b.pop_back(); return true; }},
        {"last kilobyte cut", [](Bytes& b) { b.resize(b.size() - 1024); return true; }},
        {"table directory bytes flipped",
         [](Bytes& b) {
             const size_t count = (size_t{b[4]} << 8) | b[5];
             for (size_t i = 12; i < 12 + 16 * count; ++i)
                 b[i] ^= 0xff;
             return true;
         }},
        {"table offset past the end",
         [](Bytes& b) {
             PutU32(b, 12 + 8, 0xfffffff0u);
             return true;
         }},
        {"head zeroed", [](Bytes& b) { return Fill(b, "head", 0); }},
        {"cmap zeroed", [](Bytes& b) { return Fill(b, "cmap", 0); }},
        {"cmap bytes flipped", [](Bytes& b) { return Fill(b, "cmap", 0xff); }},
        {"hhea zeroed", [](Bytes& b) { return Fill(b, "hhea", 0); }},
        {"maxp zeroed", [](Bytes& b) { return Fill(b, "maxp", 0); }},
        {"glyf zeroed", [](Bytes& b) { return Fill(b, "glyf", 0); }},
        {"loca past glyf", [](Bytes& b) { return Fill(b, "loca", 0x7f); }},
        {"CFF zeroed", [](Bytes& b) { return Fill(b, "CFF ", 0); }},
        {"CFF bytes flipped", [](Bytes& b) { return Fill(b, "CFF ", 0xff); }},
        {"GPOS bytes flipped", [](Bytes& b) { return Fill(b, "GPOS", 0xff); }},
    };
    return damages;
}

// A TrueType face, a CFF (OpenType) face and an icon face: the three kinds the game reads.
const char* const faces[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf",
    "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
};

// Damage FreeType may rightly read past: a byte of padding, tables a CFF face does without (its outlines
// carry their widths and glyph count), a kerning table. A face that loads must still draw its texts;
// all other damage is refused at load.
bool MayLoad(const std::string& damage, const std::string& face)
{
    const bool cff = face.ends_with(".otf");
    return damage == "last byte cut" || damage == "GPOS bytes flipped" ||
           (cff && (damage == "maxp zeroed" || damage == "hhea zeroed"));
}

} // namespace

TEST(FontFace, DamagedFacesFallBackWithOneWarningNamingTheFile)
{
    testsupport::TempDir dir;
    for (const char* source : faces)
    {
        const Bytes original = ReadFile(source);
        ASSERT_FALSE(original.empty()) << source << " is not installed";
        ASSERT_NE(engine::FontFace::Load(source, nullptr), nullptr) << source;
        for (const Damage& d : Damages())
        {
            Bytes bytes = original;
            if (!d.apply(bytes))
                continue;
            const std::string path = (dir.Path() / (std::string(d.name) + " " +
                                                    std::filesystem::path(source).filename().string()))
                                         .string();
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
            SCOPED_TRACE(path);

            std::string error;
            const auto face = engine::FontFace::Load(path, &error);
            engine::LogCapture log;
            engine::FontLibrary fonts;
            const auto atlas = fonts.Get(path, 24, false);
            fonts.Get(path, 40, false); // a second size: no second warning
            ASSERT_NE(atlas, nullptr);
            // Every glyph of the texts draws without reading past the face (ASan watches).
            for (int c = ' '; c <= '~'; ++c)
                atlas->Glyph(c);
            atlas->Kerning('A', 'V');
            if (face)
            {
                EXPECT_TRUE(MayLoad(d.name, source)) << "a damaged face loaded";
                EXPECT_EQ(atlas->Face().Path(), path);
                EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, path), 0);
                // Still drawn: a letter (or the icon face's first symbol) with ink and width.
                const int probe = face->HasGlyph('A') ? 'A' : 0xf000;
                EXPECT_GT(atlas->Glyph(probe).width, 0);
                EXPECT_GT(atlas->Glyph(probe).advance, 0.0f);
                EXPECT_GT(atlas->LineHeight(), 0.0f);
                continue;
            }
            EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
            EXPECT_EQ(atlas->Face().Path(), engine::Fonts::FallbackPath());
            EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, path), 1) << error;
            EXPECT_GT(atlas->Glyph('A').width, 0) << "the fallback face draws the text";
        }
    }
}

TEST(FontFace, ReadsTheGamesFacesWithTheirMetricsAndKerning)
{
    // DejaVu Sans: 2048 units to the em, kerning from its GPOS pairs ("AV" closes up, "AB" not).
    const auto face = engine::FontFace::Load(engine::FontLibrary::defaultFont, nullptr);
    ASSERT_NE(face, nullptr);
    EXPECT_FLOAT_EQ(face->ScaleForSize(2048.0f), 1.0f);
    EXPECT_GT(face->Ascent(), 0);
    EXPECT_LT(face->Descent(), 0);
    EXPECT_LT(face->Kerning('A', 'V'), 0);
    EXPECT_LT(face->Kerning('T', 'o'), 0);
    EXPECT_EQ(face->Kerning('A', 'B'), 0);
    EXPECT_GT(face->Advance('W'), face->Advance('i'));
    EXPECT_TRUE(face->HasGlyph('A'));
    EXPECT_FALSE(face->HasGlyph(0x10fffd));
    // A glyph at 32 pixels: about cap height tall, sitting on the baseline.
    int w = 0, h = 0, x = 0, y = 0;
    const auto bitmap = face->Rasterize('H', face->ScaleForSize(32.0f), w, h, x, y);
    ASSERT_EQ(bitmap.size(), static_cast<size_t>(w * h));
    EXPECT_NEAR(h, 23, 1);
    EXPECT_EQ(y, -h);
    EXPECT_TRUE(face->Rasterize(' ', face->ScaleForSize(32.0f), w, h, x, y).empty());
    EXPECT_TRUE(face->Rasterize('H', 0.0f, w, h, x, y).empty());
}
