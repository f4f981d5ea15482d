#pragma once

#include <string_view>
#include <vector>

#include "engine/gl/FontAtlas.h"

namespace engine {

/// A glyph placed in its text box: box-local pixels with the origin at the top left, y down.
struct PlacedGlyph
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;   ///< the quad
    int atlasX = 0, atlasY = 0;             ///< its bitmap's top left in the atlas
    int width = 0, height = 0;              ///< its bitmap's size, pixels
};

/// Where lines sit in the box: 0 left/top, 1 centre, 2 right/bottom.
struct TextAlign
{
    int horizontal = 0;
    int vertical = 0;
};

/// Lays out UTF-8 text in a box: explicit line breaks, word wrap at the box width (a word longer than
/// a line breaks between letters), alignment, kerning and line spacing. Nothing is cut here; the
/// renderer clips to the box.
class TextLayout
{
public:
    struct Result
    {
        std::vector<PlacedGlyph> glyphs;
        int lineCount = 0;
        float width = 0.0f;                 ///< widest line, pixels
        float height = 0.0f;                ///< from the first line's ascent to the last one's descent
    };

    static Result Layout(FontAtlas& atlas, std::string_view utf8, float boxWidth, float boxHeight, TextAlign align,
                         float lineSpacing = 1.0f, bool wrap = true);

    /// Decodes UTF-8; a malformed byte reads as U+FFFD and decoding goes on at the next byte.
    static std::vector<int> DecodeUtf8(std::string_view utf8);
};

} // namespace engine
