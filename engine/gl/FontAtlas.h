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

/// One face at one pixel size: a coverage atlas (one byte a pixel) that grows as glyphs are asked for.
/// Once a GPU copy holds the pixels they may be released (`ReleasePixels`): the glyphs baked after that
/// are kept only as patches for the copy, and the whole atlas is rasterised again when it is needed in
/// full (it grows, or the copy is lost). So the atlas's bytes are not held twice for the game's life.
class FontAtlas
{
public:
    /// A glyph baked while the pixels are released: its place in the atlas and its bytes (rows top down).
    struct Patch
    {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<uint8_t> bytes;
    };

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
    /// Width() x Height() bytes; empty while nothing has been baked, and while released.
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    uint64_t Version() const { return version; } ///< bumps when glyphs were added

    /// Lets the pixels go (a GPU copy of this version holds them). Nothing happens while none are baked.
    void ReleasePixels();
    bool PixelsReleased() const { return released; }
    uint64_t ReleasedAt() const { return releasedAt; } ///< the version the pixels were released at
    /// The glyphs baked since the release, in order; all of them while the height stays as it was.
    const std::vector<Patch>& Patches() const { return patches; }
    /// Rasterises every glyph into Pixels() again and drops the patches: the atlas is whole again.
    void RestorePixels();

private:
    const AtlasGlyph& Bake(int codepoint);
    std::vector<unsigned char> Rasterize(int codepoint, int& w, int& h, int& xoff, int& yoff) const;
    void Put(const std::vector<unsigned char>& bitmap, int w, int h, int x, int y); // into pixels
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
    bool released = false;
    uint64_t releasedAt = 0;
    std::vector<Patch> patches;
};

} // namespace engine
