#include "engine/gl/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

FontAtlas::FontAtlas(std::shared_ptr<FontFace> fontFace, int size, int emboldenPixels)
    : face(std::move(fontFace)), pixelSize(std::max(1, size)), embolden(std::max(0, emboldenPixels))
{
    // The font's metrics are in font units, so the scale must be known before they are converted.
    scale = face->ScaleForSize(static_cast<float>(pixelSize));
    ascent = static_cast<float>(face->Ascent()) * scale;
    descent = static_cast<float>(face->Descent()) * scale;
    // Descent is negative, so subtracting it adds height: 800, -200 and a gap of 100 at scale 0.02
    // give 22 pixels.
    lineHeight = static_cast<float>(face->Ascent() - face->Descent() + face->LineGap()) * scale;
}

bool FontAtlas::FallsBack(int codepoint) const
{
    // Excluding '?' ends the recursion in Glyph even for a face without that glyph.
    return !face->HasGlyph(codepoint) && codepoint != ' ' && codepoint != '?';
}

float FontAtlas::PenAdvance(int codepoint) const
{
    return static_cast<float>(face->Advance(codepoint)) * scale + static_cast<float>(embolden);
}

float FontAtlas::Advance(int codepoint) const
{
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end())
        return it->second.advance;
    return PenAdvance(FallsBack(codepoint) ? '?' : codepoint);
}

float FontAtlas::Kerning(int left, int right) const
{
    return static_cast<float>(face->Kerning(left, right)) * scale;
}

const AtlasGlyph& FontAtlas::Glyph(int codepoint)
{
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end())
        return it->second;
    if (FallsBack(codepoint))
    {
        // The reference survives the insertion below because std::map does not move its nodes.
        const AtlasGlyph& fallback = Glyph('?');
        return glyphs.emplace(codepoint, fallback).first->second;
    }
    return Bake(codepoint);
}

std::vector<unsigned char> FontAtlas::Rasterize(int codepoint, int& w, int& h, int& xoff, int& yoff) const
{
    std::vector<unsigned char> bitmap = face->Rasterize(codepoint, scale, w, h, xoff, yoff);
    if (bitmap.empty() || embolden <= 0)
        return bitmap;
    // Thicken by taking the strongest neighbour to the left, `embolden` pixels wide.
    const int wide = w + embolden;
    std::vector<unsigned char> bold(static_cast<size_t>(wide) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < wide; ++x)
        {
            unsigned char v = 0;
            for (int k = 0; k <= embolden; ++k)
            {
                const int sx = x - k;
                if (sx >= 0 && sx < w)
                    v = std::max(v, bitmap[static_cast<size_t>(y * w + sx)]);
            }
            bold[static_cast<size_t>(y * wide + x)] = v;
        }
    w = wide;
    return bold;
}

namespace {
// The first `w` bytes of each of a bitmap's `h` rows, to rows `toStride` bytes apart.
void CopyRows(const std::vector<unsigned char>& bitmap, int w, int h, uint8_t* to, int toStride)
{
    const size_t stride = bitmap.size() / static_cast<size_t>(h);
    for (int row = 0; row < h; ++row)
        std::copy_n(bitmap.data() + static_cast<size_t>(row) * stride, w,
                    to + static_cast<ptrdiff_t>(row) * toStride);
}
} // namespace

void FontAtlas::Put(const std::vector<unsigned char>& bitmap, int w, int h, int x, int y)
{
    CopyRows(bitmap, w, h, pixels.data() + static_cast<ptrdiff_t>(y) * atlasWidth + x, atlasWidth);
}

const AtlasGlyph& FontAtlas::Bake(int codepoint)
{
    AtlasGlyph g;
    g.advance = PenAdvance(codepoint);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    const std::vector<unsigned char> bitmap = Rasterize(codepoint, w, h, xoff, yoff);
    if (!bitmap.empty())
    {
        w = std::min(w, atlasWidth - 2);
        if (shelfX + w + 1 > atlasWidth)
        {
            shelfX = 1;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        const bool grows = shelfY + h + 1 > height;
        if (released && grows)
            RestorePixels(); // a taller atlas is uploaded whole
        if (pixels.empty() && !released)
            pixels.assign(static_cast<size_t>(atlasWidth) * static_cast<size_t>(height), 0);
        if (grows)
        {
            // Rows keep their stride, so growing is a resize: everything baked stays where it is. A
            // quarter more at least (few re-uploads), but no more than that past the row's need: large
            // glyphs would otherwise leave half of a doubled atlas empty.
            const int need = std::max(shelfY + h + 1, height + height / 4);
            height = (need + 63) / 64 * 64;
            pixels.resize(static_cast<size_t>(atlasWidth) * static_cast<size_t>(height), 0);
        }
        if (released)
        {
            Patch p{shelfX, shelfY, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h))};
            CopyRows(bitmap, w, h, p.bytes.data(), w);
            patches.push_back(std::move(p));
        }
        else
            Put(bitmap, w, h, shelfX, shelfY);
        g.x = shelfX;
        g.y = shelfY;
        g.width = w;
        g.height = h;
        g.xoff = xoff;
        g.yoff = yoff;
        shelfX += w + 1;
        shelfHeight = std::max(shelfHeight, h);
        ++version;
    }
    return glyphs.emplace(codepoint, g).first->second;
}

void FontAtlas::ReleasePixels()
{
    if (pixels.empty() && !released)
        return; // nothing baked: the first glyph starts the atlas whole (its gaps cleared)
    std::vector<uint8_t>().swap(pixels);
    patches.clear();
    released = true;
    releasedAt = version;
}

void FontAtlas::RestorePixels()
{
    if (!released)
        return;
    released = false;
    patches.clear();
    pixels.assign(static_cast<size_t>(atlasWidth) * static_cast<size_t>(height), 0);
    for (const auto& [codepoint, g] : glyphs)
    {
        // Codepoints drawn as '?' share its bitmap; blank glyphs have none.
        if (g.width <= 0 || FallsBack(codepoint))
            continue;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        const std::vector<unsigned char> bitmap = Rasterize(codepoint, w, h, xoff, yoff);
        if (!bitmap.empty() && h == g.height) // the same face and size rasterise the same bitmap
            Put(bitmap, std::min(w, g.width), h, g.x, g.y);
    }
}

} // namespace engine
