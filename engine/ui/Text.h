#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle
{
    Normal,
    Bold,
    Italic,
    BoldItalic,
};

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode
{
    Wrap,     ///< break lines at the rectangle's width
    Overflow, ///< one line per '\n', however long
};

enum class VerticalWrapMode
{
    Truncate, ///< lines that do not fit wholly are left out
    Overflow,
};

/// A text drawn inside its rectangle with `color`, clipped to the rectangle. Sizes are reference units.
class Text : public Graphic
{
public:
    std::string text;  ///< UTF-8; '\n' breaks lines
    std::string font;  ///< a name registered in Fonts, or a TTF file path
    int fontSize = 14; ///< reference units: the font's em height
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f; ///< multiple of the font's line height
    bool richText = false;    ///< kept for scene data; tags are drawn as written
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false; ///< shrink between the two sizes below until it fits
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    /// 0, 0.5 or 1 across the rectangle for the alignment's column, and the same for its row (0 bottom).
    static float AlignX(TextAnchor anchor);
    static float AlignY(TextAnchor anchor);
};

} // namespace engine
