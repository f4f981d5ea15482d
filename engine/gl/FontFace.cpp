/*
 * Loads a font file into memory and answers metric and bitmap queries through stb_truetype. Load
 * must succeed before a face exists, so the query methods can use the parsed info without checking
 * it. Metrics come back in font units, and callers multiply them by ScaleForSize.
 */
#include "engine/gl/FontFace.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// Defined here because the header only forward-declares stbtt_fontinfo, and unique_ptr needs the
// full type to delete it.
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Load(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        if (error)
            *error = path + ": cannot open the font file";
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace());
    face->path = path;
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay in
    // place as long as `info` is used.
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    face->info = std::make_unique<stbtt_fontinfo>();
    // Index 0 picks the first font of a collection; an empty file is rejected before its header is
    // read.
    const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || stbtt_InitFont(face->info.get(), face->data.data(), offset) == 0)
    {
        if (error)
            *error = path + ": not a TrueType or OpenType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(face->info.get(), &face->ascent, &face->descent, &face->lineGap);
    return face;
}

float FontFace::ScaleForSize(float pixelSize) const
{
    // Maps the em square, not ascent to descent: with 1000 units per em, size 20 gives 0.02.
    return stbtt_ScaleForMappingEmToPixels(info.get(), pixelSize);
}

bool FontFace::HasGlyph(int codepoint) const
{
    // Glyph index 0 is the font's missing-glyph entry.
    return stbtt_FindGlyphIndex(info.get(), codepoint) != 0;
}

int FontFace::Advance(int codepoint) const
{
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(info.get(), codepoint, &advance, &bearing);
    return advance;
}

int FontFace::Kerning(int left, int right) const
{
    return stbtt_GetCodepointKernAdvance(info.get(), left, right);
}

std::vector<unsigned char> FontFace::Rasterize(int codepoint, float scale, int& width, int& height, int& xoff,
                                               int& yoff) const
{
    width = height = xoff = yoff = 0;
    unsigned char* bitmap =
        stbtt_GetCodepointBitmap(info.get(), scale, scale, codepoint, &width, &height, &xoff, &yoff);
    std::vector<unsigned char> out;
    if (bitmap != nullptr && width > 0 && height > 0)
        out.assign(bitmap, bitmap + static_cast<size_t>(width) * static_cast<size_t>(height));
    else
        width = height = 0;
    // The library allocated the bitmap, so it is released here once its bytes are copied.
    stbtt_FreeBitmap(bitmap, nullptr);
    return out;
}

} // namespace engine
