#pragma once

#include <array>

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/gl/FontAtlas.h"

namespace engine {

/// A glyph placed in its text box: box-local pixels with the origin at the top left, y down.
struct PlacedGlyph
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< the quad
    int atlasX = 0, atlasY = 0;           ///< its bitmap's top left in the atlas
    int width = 0, height = 0;            ///< its bitmap's size, pixels
    float baseline = 0;                   ///< y of its line's baseline (y runs down, like y0 and y1)
};

/// The four corners of a glyph's quad on screen (x right, y up), in the order bottom left, bottom right,
/// top right, top left, with the layout's top left corner at `topLeft`. `slant` leans the glyph about its
/// baseline (x moves by slant per pixel above it), which draws italics from an upright face.
std::array<glm::vec2, 4> GlyphCorners(const PlacedGlyph& g, glm::vec2 topLeft, float slant = 0.0f);

/// How far italic text leans: x per pixel of height, about 11 degrees.
constexpr float italicSlant = 0.2f;

/// Where lines sit in the box: 0 left/top, 1 centre, 2 right/bottom.
struct TextAlign
{
    int horizontal = 0;
    int vertical = 0;
};

/// Font sizes a text may take, pixels. With bestFit: the largest size from maxSize down to minSize at
/// which the whole text fits its box. Without: `size`, shrunk (to half at most) only when a word is
/// wider than the box, because words are never broken.
struct TextFit
{
    int size = 14;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

/// Lays out UTF-8 text in a box: explicit line breaks, word wrap at the box width (a word longer than
/// a line stays whole and overflows), alignment, kerning and line spacing. Nothing is cut here; the
/// renderer clips to the box.
class TextLayout
{
public:
    struct Result
    {
        std::vector<PlacedGlyph> glyphs;
        int lineCount = 0;
        float width = 0.0f;  ///< widest line, pixels
        float height = 0.0f; ///< from the first line's ascent to the last one's descent
    };

    /// A layout with the atlas and pixel size it was made at.
    struct Fitted
    {
        Result layout;
        std::shared_ptr<FontAtlas> atlas; ///< null when the face could not be had at any size
        int pixelSize = 0;
    };
    /// The text's face at a pixel size; null when it cannot be loaded.
    using AtlasAt = std::function<std::shared_ptr<FontAtlas>(int pixelSize)>;

    /// Lays the text out with `atlas`, at its size times `scale` (the quads grow; the bitmaps are the
    /// atlas's own).
    static Result Layout(FontAtlas& atlas, std::string_view utf8, float boxWidth, float boxHeight,
                         TextAlign align, float lineSpacing = 1.0f, bool wrap = true, float scale = 1.0f);

    /// Lays out at the size `fit` chooses (see TextFit), asking atlasAt for each size it tries. An atlas
    /// baked at another size is scaled to the size tried.
    static Fitted LayoutFitted(const AtlasAt& atlasAt, std::string_view utf8, float boxWidth, float boxHeight,
                               TextAlign align, TextFit fit, float lineSpacing = 1.0f, bool wrap = true);

    /// Decodes UTF-8; a malformed byte reads as U+FFFD and decoding goes on at the next byte.
    static std::vector<int> DecodeUtf8(std::string_view utf8);

private:
    /// Layout, or with `place` false only the lines and sizes (no glyph is baked).
    static Result Lay(FontAtlas& atlas, std::string_view utf8, float boxWidth, float boxHeight, TextAlign align,
                      float lineSpacing, bool wrap, float scale, bool place);
};

} // namespace engine
