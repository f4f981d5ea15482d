#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace engine {

/// One TrueType or OpenType font file in memory, read with FreeType, with its vertical metrics. A file
/// that is cut short, whose tables do not parse or whose letters have lost their outlines is refused
/// at Load, so a damaged face falls back as a whole instead of drawing some of its texts blank.
class FontFace
{
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Reads the file; nullptr with a message naming it and what is wrong when it cannot be read, is
    /// not a font, or is damaged.
    static std::shared_ptr<FontFace> Load(const std::string& path, std::string* error);

    const std::string& Path() const { return path; }
    /// Scale from font units to pixels for a font size in pixels (the em square, like point sizes).
    float ScaleForSize(float pixelSize) const;
    // In font units; ascent up, descent down (negative).
    int Ascent() const { return ascent; }
    int Descent() const { return descent; }
    int LineGap() const { return lineGap; }
    bool HasGlyph(int codepoint) const;
    /// Advance of a codepoint in font units.
    int Advance(int codepoint) const;
    /// Pair kerning in font units: the face's GPOS pair adjustments when it has them, else its kern table.
    int Kerning(int left, int right) const;
    /// A coverage bitmap of the glyph at `scale` (one byte a pixel, rows top down) and its offset from
    /// the pen on the baseline (x right, y down). Empty for blank glyphs and for a glyph that does not
    /// load.
    std::vector<unsigned char> Rasterize(int codepoint, float scale, int& width, int& height, int& xoff,
                                         int& yoff) const;

private:
    FontFace() = default;
    unsigned GlyphIndex(int codepoint) const;

    std::string path;
    std::vector<unsigned char> data; // FreeType reads the face from here: it lives as long as the face
    FT_FaceRec_* face = nullptr;
    std::vector<uint8_t> gpos; // the GPOS table, empty when there is none
    int unitsPerEm = 0;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    mutable float sizedFor = 0.0f; // the scale the face's size was last set to
};

} // namespace engine
