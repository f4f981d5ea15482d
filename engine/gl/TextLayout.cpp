#include "engine/gl/TextLayout.h"

#include <algorithm>
#include <functional>

namespace engine {
namespace {
struct Line
{
    std::vector<int> codepoints;
    float width = 0.0f;
};

float Measure(FontAtlas& atlas, const std::vector<int>& cps, size_t from, size_t to, float scale)
{
    float w = 0.0f;
    for (size_t i = from; i < to; ++i)
    {
        w += atlas.Advance(cps[i]);
        if (i + 1 < to)
            w += atlas.Kerning(cps[i], cps[i + 1]);
    }
    return w * scale;
}

// Trailing spaces take no room when a line is aligned.
float VisibleWidth(FontAtlas& atlas, const std::vector<int>& cps, float scale)
{
    size_t end = cps.size();
    while (end > 0 && cps[end - 1] == ' ')
        --end;
    return Measure(atlas, cps, 0, end, scale);
}
} // namespace

std::vector<int> TextLayout::DecodeUtf8(std::string_view s)
{
    std::vector<int> out;
    size_t i = 0;
    while (i < s.size())
    {
        const auto c = static_cast<unsigned char>(s[i]);
        int need = 0;
        int cp = 0;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            need = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            need = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            need = 3, cp = c & 0x07;
        else
        {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= need; ++k)
        {
            if (i + static_cast<size_t>(k) >= s.size())
            {
                ok = false;
                break;
            }
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok)
        {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(need) + 1;
    }
    return out;
}

TextLayout::Result TextLayout::Layout(FontAtlas& atlas, std::string_view utf8, float boxWidth,
                                      float boxHeight, TextAlign align, float lineSpacing, bool wrap,
                                      float scale)
{
    return Lay(atlas, utf8, boxWidth, boxHeight, align, lineSpacing, wrap, scale, true);
}

TextLayout::Result TextLayout::Lay(FontAtlas& atlas, std::string_view utf8, float boxWidth, float boxHeight,
                                   TextAlign align, float lineSpacing, bool wrap, float scale, bool place)
{
    const std::vector<int> cps = DecodeUtf8(utf8);
    std::vector<Line> lines(1);
    // Greedy wrap: a word goes to the next line when it does not fit; a line holds at least one word.
    size_t i = 0;
    while (i < cps.size())
    {
        if (cps[i] == '\n')
        {
            lines.emplace_back();
            ++i;
            continue;
        }
        if (cps[i] == '\r')
        {
            ++i;
            continue;
        }
        size_t end = i;
        if (cps[i] == ' ')
            end = i + 1;
        else
            while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n' && cps[end] != '\r')
                ++end;
        Line& line = lines.back();
        std::vector<int> candidate = line.codepoints;
        candidate.insert(candidate.end(), cps.begin() + static_cast<long>(i),
                         cps.begin() + static_cast<long>(end));
        const bool isSpace = cps[i] == ' ';
        // A word wider than the box stays whole on a line of its own: it overflows, and the caller
        // shrinks the text (LayoutFitted) rather than show a word torn in two.
        if (!wrap || isSpace || VisibleWidth(atlas, candidate, scale) <= boxWidth + 0.01f ||
            std::all_of(line.codepoints.begin(), line.codepoints.end(), [](int c) { return c == ' '; }))
        {
            line.codepoints.swap(candidate);
            i = end;
        }
        else
        {
            lines.emplace_back();
        }
    }
    // A wrapped line starts with its word, not with the space that ended the previous one.
    for (size_t l = 1; l < lines.size(); ++l)
        while (!lines[l].codepoints.empty() && lines[l].codepoints.front() == ' ' && wrap)
        {
            lines[l].codepoints.erase(lines[l].codepoints.begin());
        }

    Result result;
    result.lineCount = static_cast<int>(lines.size());
    const float ascent = atlas.Ascent() * scale;
    const float advanceY = atlas.LineHeight() * scale * lineSpacing;
    result.height = ascent - atlas.Descent() * scale + advanceY * static_cast<float>(lines.size() - 1);
    float top = 0.0f;
    if (align.vertical == 1)
        top = (boxHeight - result.height) * 0.5f;
    else if (align.vertical == 2)
        top = boxHeight - result.height;
    for (size_t l = 0; l < lines.size(); ++l)
    {
        Line& line = lines[l];
        line.width = VisibleWidth(atlas, line.codepoints, scale);
        result.width = std::max(result.width, line.width);
        float penX = 0.0f;
        if (align.horizontal == 1)
            penX = (boxWidth - line.width) * 0.5f;
        else if (align.horizontal == 2)
            penX = boxWidth - line.width;
        const float baseline = top + ascent + advanceY * static_cast<float>(l);
        for (size_t k = 0; place && k < line.codepoints.size(); ++k)
        {
            const int cp = line.codepoints[k];
            const AtlasGlyph& g = atlas.Glyph(cp);
            if (g.width > 0)
            {
                PlacedGlyph p;
                p.x0 = penX + static_cast<float>(g.xoff) * scale;
                p.y0 = baseline + static_cast<float>(g.yoff) * scale;
                p.x1 = p.x0 + static_cast<float>(g.width) * scale;
                p.y1 = p.y0 + static_cast<float>(g.height) * scale;
                p.atlasX = g.x;
                p.atlasY = g.y;
                p.width = g.width;
                p.height = g.height;
                p.baseline = baseline;
                result.glyphs.push_back(p);
            }
            penX += g.advance * scale;
            if (k + 1 < line.codepoints.size())
                penX += atlas.Kerning(cp, line.codepoints[k + 1]) * scale;
        }
    }
    return result;
}

TextLayout::Fitted TextLayout::LayoutFitted(const AtlasAt& atlasAt, std::string_view utf8, float boxWidth,
                                            float boxHeight, TextAlign align, TextFit fit, float lineSpacing,
                                            bool wrap)
{
    Fitted out;
    bool placed = false;
    // Sizes tried are only measured; the size chosen is then laid out glyph by glyph, so only its
    // glyphs are baked.
    auto layAt = [&](int pixelSize, bool place) -> bool {
        std::shared_ptr<FontAtlas> atlas = atlasAt(pixelSize);
        if (!atlas)
            return false;
        // The atlas may be baked at another size than asked for (see FontLibrary): drawn to the size asked.
        const float scale = static_cast<float>(pixelSize) / static_cast<float>(std::max(1, atlas->PixelSize()));
        out.atlas = std::move(atlas);
        out.pixelSize = pixelSize;
        out.layout = Lay(*out.atlas, utf8, boxWidth, boxHeight, align, lineSpacing, wrap, scale, place);
        placed = place;
        return true;
    };
    auto tryAt = [&](int pixelSize) { return layAt(pixelSize, false); };
    auto done = [&]() -> Fitted& {
        if (!placed)
            layAt(out.pixelSize, true);
        return out;
    };
    auto fitsWidth = [&] { return out.layout.width <= boxWidth + 0.5f; };
    auto fitsBox = [&] { return fitsWidth() && out.layout.height <= boxHeight + 0.5f; };

    int low = 0;
    int high = 0;
    std::function<bool()> fits;
    if (fit.bestFit)
    {
        low = std::max(1, std::min(fit.minSize, fit.maxSize));
        high = std::max(low, fit.maxSize);
        fits = fitsBox;
    }
    else
    {
        high = std::max(1, fit.size);
        // Only a word wider than the line shrinks a plain text, and not past half its size; an
        // unwrapped text overflows on purpose.
        low = wrap ? std::max(1, high / 2) : high;
        fits = fitsWidth;
    }
    // A plain text nearly always keeps its size: laid out at once. Best fit starts at its largest size,
    // which it seldom keeps: only measured.
    if (!layAt(high, !fit.bestFit))
        return out;
    if (fits() || low == high)
        return done();
    // The largest size that fits; sizes below `low` are never tried, so the text ends at `low` if
    // nothing fits. Wrapping makes fitting nearly but not strictly monotonic in the size; a binary
    // search finds a size that fits with a handful of atlases instead of one per pixel.
    int best = low;
    int lo = low;
    int hi = high - 1;
    while (lo <= hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (tryAt(mid) && fits())
        {
            best = mid;
            lo = mid + 1;
        }
        else
            hi = mid - 1;
    }
    if (out.pixelSize != best)
        tryAt(best);
    return done();
}

std::array<glm::vec2, 4> GlyphCorners(const PlacedGlyph& g, glm::vec2 topLeft, float slant)
{
    const float xs[4] = {g.x0, g.x1, g.x1, g.x0};
    const float ys[4] = {g.y1, g.y1, g.y0, g.y0}; // layout y runs down
    std::array<glm::vec2, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[static_cast<size_t>(i)] = {topLeft.x + xs[i] + slant * (g.baseline - ys[i]),
                                           topLeft.y - ys[i]};
    return corners;
}

} // namespace engine
