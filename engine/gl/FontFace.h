#pragma once

#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

/// One TrueType or OpenType font file in memory (stb_truetype), with its vertical metrics.
class FontFace
{
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Reads the file; nullptr with a message naming it when it cannot be read or parsed.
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
    int Kerning(int left, int right) const;
    /// A coverage bitmap of the glyph at `scale` (one byte a pixel, rows top down) and its offset from
    /// the pen on the baseline (x right, y down). Empty for blank glyphs.
    std::vector<unsigned char> Rasterize(int codepoint, float scale, int& width, int& height, int& xoff,
                                         int& yoff) const;

private:
    FontFace() = default;
    std::string path;
    std::vector<unsigned char> data;
    std::unique_ptr<stbtt_fontinfo> info;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

} // namespace engine
