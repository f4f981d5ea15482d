#include "engine/gl/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// One FreeType library for the process, made on first use and kept (faces come and go, it stays).
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

// Big-endian reads inside a byte range: every read checks its bounds, and a read outside gives -1.
struct Bytes
{
    const uint8_t* data = nullptr;
    size_t size = 0;

    int32_t U16(size_t at) const
    {
        if (at > size || size - at < 2)
            return -1;
        return (data[at] << 8) | data[at + 1];
    }
    int32_t S16(size_t at) const
    {
        const int32_t v = U16(at);
        return v < 0 ? v : static_cast<int16_t>(static_cast<uint16_t>(v));
    }
    uint32_t U32(size_t at) const
    {
        if (at > size || size - at < 4)
            return 0xffffffffu;
        return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) |
               data[at + 3];
    }
    /// The bytes from `at` on; empty past the end.
    Bytes From(int64_t at) const
    {
        if (at < 0 || static_cast<uint64_t>(at) > size)
            return {};
        return {data + at, size - static_cast<size_t>(at)};
    }
};

// The sfnt table directory: each table must lie inside the file (a face cut short fails here, before
// FreeType would quietly take its glyphs as empty). Empty when it is fine, else what is wrong.
std::string CheckTableDirectory(const std::vector<unsigned char>& file)
{
    const Bytes all{file.data(), file.size()};
    uint32_t start = 0;
    if (all.U32(0) == 0x74746366u) // 'ttcf': a collection; the first face is the one read
        start = all.U32(12);
    const uint32_t version = all.U32(start);
    if (version != 0x00010000u && version != 0x4f54544fu /* OTTO */ && version != 0x74727565u /* true */)
        return {}; // not an sfnt: FreeType decides what it is
    const int32_t tables = all.U16(start + 4);
    if (tables <= 0)
        return "it has no tables";
    for (int32_t i = 0; i < tables; ++i)
    {
        const size_t entry = start + 12 + 16 * static_cast<size_t>(i);
        const uint32_t tag = all.U32(entry);
        const uint32_t offset = all.U32(entry + 8);
        const uint32_t length = all.U32(entry + 12);
        if (entry + 16 > file.size())
            return "its table directory runs past the end of the file";
        if (uint64_t{offset} + length > file.size())
        {
            std::string name;
            for (int shift = 24; shift >= 0; shift -= 8)
            {
                const char c = static_cast<char>((tag >> shift) & 0xff);
                name += (c >= 32 && c < 127) ? c : '?';
            }
            return "its table '" + name + "' runs past the end of the file (" + std::to_string(file.size()) +
                   " bytes); the file is cut short or damaged";
        }
    }
    return {};
}

// The visible ASCII characters the face maps (an icon face's first symbols from the private use area
// on) must load, and nearly all of them have an outline: a glyph that fails to load, or many that come
// out empty, mean damaged glyph data that would draw texts blank.
std::string CheckGlyphs(FT_Face face)
{
    std::vector<std::pair<FT_ULong, FT_UInt>> probe;
    for (FT_ULong c = '!'; c <= '~'; ++c)
        if (const FT_UInt g = FT_Get_Char_Index(face, c); g != 0)
            probe.emplace_back(c, g);
    if (probe.empty())
    {
        FT_UInt g = 0;
        FT_ULong c = FT_Get_Next_Char(face, 0xdfff, &g);
        if (g == 0)
            c = FT_Get_First_Char(face, &g);
        for (; g != 0 && probe.size() < 32; c = FT_Get_Next_Char(face, c, &g))
            if (c > ' ' && c != 0xa0 && !(c >= 0x2000 && c <= 0x200f) && c != 0x3000 && c != 0xfeff)
                probe.emplace_back(c, g);
        if (probe.empty())
            return "it maps no characters";
    }
    size_t empty = 0, narrow = 0;
    std::string firstEmpty;
    for (const auto& [c, g] : probe)
    {
        char at[16];
        std::snprintf(at, sizeof at, "U+%04lX", static_cast<unsigned long>(c));
        if (FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return std::string("its glyph for ") + at + " does not load";
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_contours <= 0)
            if (empty++ == 0)
                firstEmpty = at;
        if (face->glyph->advance.x <= 0)
            ++narrow;
    }
    if (empty * 4 > probe.size())
        return std::to_string(empty) + " of its " + std::to_string(probe.size()) +
               " glyphs tried have no outline (the first " + firstEmpty + ")";
    if (narrow * 4 > probe.size())
        return std::to_string(narrow) + " of its " + std::to_string(probe.size()) +
               " glyphs tried have no width (its horizontal metrics are damaged)";
    return {};
}

// A PairPos subtable's coverage index of a glyph, -1 when it is not covered.
int32_t CoverageIndex(const Bytes& t, int32_t glyph)
{
    switch (t.U16(0))
    {
    case 1:
    {
        int32_t l = 0, r = t.U16(2) - 1;
        while (l <= r)
        {
            const int32_t m = (l + r) / 2;
            const int32_t id = t.U16(4 + 2 * static_cast<size_t>(m));
            if (id < 0)
                return -1;
            if (glyph < id)
                r = m - 1;
            else if (glyph > id)
                l = m + 1;
            else
                return m;
        }
        return -1;
    }
    case 2:
    {
        int32_t l = 0, r = t.U16(2) - 1;
        while (l <= r)
        {
            const int32_t m = (l + r) / 2;
            const size_t rec = 4 + 6 * static_cast<size_t>(m);
            const int32_t first = t.U16(rec), last = t.U16(rec + 2), index = t.U16(rec + 4);
            if (first < 0 || last < 0 || index < 0)
                return -1;
            if (glyph < first)
                r = m - 1;
            else if (glyph > last)
                l = m + 1;
            else
                return index + glyph - first;
        }
        return -1;
    }
    default:
        return -1;
    }
}

// A class definition's class of a glyph (0 when it names none, -1 when the table is unreadable).
int32_t GlyphClass(const Bytes& t, int32_t glyph)
{
    switch (t.U16(0))
    {
    case 1:
    {
        const int32_t start = t.U16(2), count = t.U16(4);
        if (start < 0 || count < 0)
            return -1;
        if (glyph >= start && glyph < start + count)
            return t.U16(6 + 2 * static_cast<size_t>(glyph - start));
        return 0;
    }
    case 2:
    {
        int32_t l = 0, r = t.U16(2) - 1;
        while (l <= r)
        {
            const int32_t m = (l + r) / 2;
            const size_t rec = 4 + 6 * static_cast<size_t>(m);
            const int32_t first = t.U16(rec), last = t.U16(rec + 2);
            if (first < 0 || last < 0)
                return -1;
            if (glyph < first)
                r = m - 1;
            else if (glyph > last)
                l = m + 1;
            else
                return t.U16(rec + 4);
        }
        return 0;
    }
    default:
        return -1;
    }
}

// The x advance adjustment of a glyph pair from GPOS pair lookups: the first pair subtable that covers
// the left glyph answers. Only adjustments of the first glyph's advance (value format 4) are read.
int32_t GposKerning(const Bytes& gpos, int32_t left, int32_t right)
{
    if (gpos.U16(0) != 1 || gpos.U16(2) != 0)
        return 0;
    const Bytes lookups = gpos.From(gpos.U16(8));
    const int32_t lookupCount = lookups.U16(0);
    for (int32_t i = 0; i < lookupCount; ++i)
    {
        const Bytes lookup = lookups.From(lookups.U16(2 + 2 * static_cast<size_t>(i)));
        if (lookup.U16(0) != 2) // pair adjustment
            continue;
        const int32_t subtables = lookup.U16(4);
        for (int32_t s = 0; s < subtables; ++s)
        {
            const Bytes table = lookup.From(lookup.U16(6 + 2 * static_cast<size_t>(s)));
            const int32_t coverage = CoverageIndex(table.From(table.U16(2)), left);
            if (coverage < 0)
                continue;
            const int32_t format = table.U16(0);
            if (table.U16(4) != 4 || table.U16(6) != 0)
                return 0;
            if (format == 1)
            {
                if (coverage >= table.U16(8))
                    return 0;
                const Bytes set = table.From(table.U16(10 + 2 * static_cast<size_t>(coverage)));
                int32_t l = 0, r = set.U16(0) - 1;
                while (l <= r)
                {
                    const int32_t m = (l + r) / 2;
                    const size_t rec = 2 + 4 * static_cast<size_t>(m);
                    const int32_t second = set.U16(rec);
                    if (second < 0)
                        return 0;
                    if (right < second)
                        r = m - 1;
                    else if (right > second)
                        l = m + 1;
                    else
                        return set.U16(rec + 2) < 0 ? 0 : set.S16(rec + 2);
                }
                continue; // not in this pair set: a later subtable may have the pair
            }
            if (format == 2)
            {
                const int32_t c1 = GlyphClass(table.From(table.U16(8)), left);
                const int32_t c2 = GlyphClass(table.From(table.U16(10)), right);
                const int32_t count1 = table.U16(12), count2 = table.U16(14);
                if (c1 < 0 || c2 < 0 || c1 >= count1 || c2 >= count2)
                    return 0;
                const size_t at = 16 + 2 * (static_cast<size_t>(c1) * static_cast<size_t>(count2) +
                                            static_cast<size_t>(c2));
                return table.U16(at) < 0 ? 0 : table.S16(at);
            }
            return 0;
        }
    }
    return 0;
}

} // namespace

FontFace::~FontFace()
{
    if (face)
        FT_Done_Face(face);
}

std::shared_ptr<FontFace> FontFace::Load(const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& what) {
        if (error)
            *error = path + ": " + what;
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot open the font file");
    std::shared_ptr<FontFace> f(new FontFace());
    f->path = path;
    f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return fail("cannot read the font file");
    if (f->data.empty())
        return fail("the font file is empty");
    if (const std::string wrong = CheckTableDirectory(f->data); !wrong.empty())
        return fail("not a usable font: " + wrong);
    if (!Library())
        return fail("the font library did not start");
    FT_Face face = nullptr;
    const FT_Error opened = FT_New_Memory_Face(Library(), f->data.data(), static_cast<FT_Long>(f->data.size()), 0, &face);
    if (opened != 0 || !face)
        return fail("not a TrueType or OpenType font FreeType can read (error " + std::to_string(opened) + ")");
    f->face = face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        return fail("not a usable font: it has no scalable outlines");
    // A map FreeType made up from glyph names (the face's own is missing or damaged) is no map: icon
    // faces have no names to make one from.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 || (FT_IS_SFNT(face) && FT_Get_CMap_Format(face->charmap) < 0))
        return fail("not a usable font: it has no readable Unicode character map (cmap)");
    if (const std::string wrong = CheckGlyphs(face); !wrong.empty())
        return fail("not a usable font: " + wrong);

    f->unitsPerEm = face->units_per_EM;
    // The horizontal header's metrics as they stand (FreeType's own may come from another table).
    if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)))
    {
        f->ascent = hhea->Ascender;
        f->descent = hhea->Descender;
        f->lineGap = hhea->Line_Gap;
    }
    if (f->ascent <= f->descent)
    {
        f->ascent = face->ascender;
        f->descent = face->descender;
        f->lineGap = face->height - face->ascender + face->descender;
    }
    if (f->ascent <= f->descent)
        return fail("not a usable font: it has no line height (its vertical metrics are damaged)");
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) == 0 && length > 0)
    {
        f->gpos.resize(length);
        if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, f->gpos.data(), &length) != 0)
            f->gpos.clear();
    }
    return f;
}

unsigned FontFace::GlyphIndex(int codepoint) const
{
    return codepoint < 0 ? 0u : FT_Get_Char_Index(face, static_cast<FT_ULong>(codepoint));
}

float FontFace::ScaleForSize(float pixelSize) const
{
    return pixelSize / static_cast<float>(unitsPerEm);
}

bool FontFace::HasGlyph(int codepoint) const
{
    return GlyphIndex(codepoint) != 0;
}

int FontFace::Advance(int codepoint) const
{
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, GlyphIndex(codepoint), FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    return static_cast<int>(advance);
}

int FontFace::Kerning(int left, int right) const
{
    const unsigned l = GlyphIndex(left), r = GlyphIndex(right);
    if (!gpos.empty())
        return GposKerning(Bytes{gpos.data(), gpos.size()}, static_cast<int32_t>(l), static_cast<int32_t>(r));
    FT_Vector k{0, 0};
    if (FT_HAS_KERNING(face) && FT_Get_Kerning(face, l, r, FT_KERNING_UNSCALED, &k) == 0)
        return static_cast<int>(k.x);
    return 0;
}

std::vector<unsigned char> FontFace::Rasterize(int codepoint, float scale, int& width, int& height, int& xoff,
                                               int& yoff) const
{
    width = height = xoff = yoff = 0;
    std::vector<unsigned char> out;
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return out;
    if (scale != sizedFor)
    {
        // Font units to 26.6 pixels as a 16.16 factor: exactly the scale asked, no rounding to whole pixels.
        FT_Size_RequestRec request{};
        request.type = FT_SIZE_REQUEST_TYPE_SCALES;
        request.width = request.height = static_cast<FT_Long>(std::lround(static_cast<double>(scale) * 64.0 * 65536.0));
        if (FT_Request_Size(face, &request) != 0)
            return out;
        sizedFor = scale;
    }
    if (FT_Load_Glyph(face, GlyphIndex(codepoint), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0)
        return out;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer)
        return out;
    width = static_cast<int>(bitmap.width);
    height = static_cast<int>(bitmap.rows);
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
    {
        const int from = bitmap.pitch >= 0 ? row : height - 1 - row;
        std::memcpy(out.data() + static_cast<size_t>(row) * static_cast<size_t>(width),
                    bitmap.buffer + static_cast<ptrdiff_t>(from) * std::abs(bitmap.pitch), static_cast<size_t>(width));
    }
    xoff = face->glyph->bitmap_left;
    yoff = -face->glyph->bitmap_top;
    return out;
}

} // namespace engine
