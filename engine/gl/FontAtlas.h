#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/gl/FontFace.h"

namespace engine {

/// A glyph baked into an atlas: where it is and how it sits on the pen.
struct AtlasGlyph
{
    int x = 0, y = 0;          ///< top-left corner in the atlas, pixels (rows top down)
    int width = 0, height = 0; ///< pixels; 0 for blank glyphs such as the space
    int xoff = 0, yoff = 0;    ///< from the pen on the baseline to the bitmap's top left (y down)
    float advance = 0.0f;      ///< pixels to the next pen position
};

/// One face at one pixel size: a CPU coverage atlas (one byte a pixel) that grows as glyphs are asked
/// for. The GL texture is only a copy of `Pixels()`, so it can be rebuilt at any time.
class FontAtlas
{
public:
    static constexpr int atlasWidth = 1024; ///< pixels; the height grows when a row no longer fits

    /// `emboldenPixels` > 0 thickens every glyph (bold for faces that have no bold file).
    FontAtlas(std::shared_ptr<FontFace> face, int pixelSize, int emboldenPixels = 0);

    const FontFace& Face() const { return *face; }
    int PixelSize() const { return pixelSize; }
    float Ascent() const { return ascent; }         ///< pixels above the baseline
    float Descent() const { return descent; }       ///< pixels below the baseline (negative)
    float LineHeight() const { return lineHeight; } ///< pixels from one baseline to the next
    float Kerning(int left, int right) const;

    /// The glyph, baked on first use; a codepoint the face lacks falls back to '?'.
    const AtlasGlyph& Glyph(int codepoint);
    /// Glyph(codepoint).advance without baking it: measuring a text at a size it may not be drawn at
    /// costs no atlas room.
    float Advance(int codepoint) const;

    int Width() const { return atlasWidth; }
    int Height() const { return height; }
    /// Width() x Height() bytes, or empty while nothing has been baked.
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    uint64_t Version() const { return version; } ///< bumps when glyphs were added

private:
    const AtlasGlyph& Bake(int codepoint);
    bool FallsBack(int codepoint) const;    // the face lacks it: drawn as '?'
    float PenAdvance(int codepoint) const; // pixels, emboldening included

    std::shared_ptr<FontFace> face;
    int pixelSize;
    int embolden;
    float scale;
    float ascent;
    float descent;
    float lineHeight;
    std::map<int, AtlasGlyph> glyphs;
    std::vector<uint8_t> pixels;
    int height = 64; // most sizes hold a few dozen glyphs: start small, grow as rows are added
    int shelfX = 1, shelfY = 1, shelfHeight = 0; // the row being filled
    uint64_t version = 1;
};

} // namespace engine
