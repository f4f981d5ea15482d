/*
 * Walks the scene's interface items in draw-list order and turns each into painter calls. Gather
 * begins a painting and sends each graphic to the method for its type; Render does the same and
 * then has the painter draw it. Images become one rectangle, a set of triangles or nine parts,
 * while texts are laid out once and kept in a cache keyed by the text object until something that
 * shapes them changes. Texture names come from the texture cache, which uploads on demand, so
 * gathering already needs a current GL context.
 */
#include "engine/gl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {
glm::vec4 ToVec(const Rect& r)
{
    return {r.x, r.y, r.width, r.height};
}

// The painter wants two corners, not a size: x 10, y 20, width 100, height 50 becomes 10, 20, 110,
// 70.
glm::vec4 ClipOf(const Rect& r)
{
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

constexpr glm::vec4 noClip{-1e9f, -1e9f, 1e9f, 1e9f};
} // namespace

void GlUiRenderer::Render(const Scene& scene, int width, int height)
{
    Gather(scene, width, height);
    painter.End();
}

// Leaves the painting open: nothing reaches the framebuffer until the painter's End, and until
// then it can still be signed or cancelled.
void GlUiRenderer::Gather(const Scene& scene, int width, int height)
{
    const std::vector<UIDrawItem> items = CollectUIDrawList(scene);
    painter.Begin(width, height);
    for (const UIDrawItem& item : items)
    {
        if (item.graphic == nullptr)
            continue;
        // A rounded image is an Image too and is told apart in DrawImage. A graphic of none of
        // these types paints nothing.
        if (const auto* text = dynamic_cast<const Text*>(item.graphic))
            DrawTextItem(*text, item);
        else if (const auto* image = dynamic_cast<const Image*>(item.graphic))
            DrawImage(*image, item);
        else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic))
            DrawRawImage(*raw, item);
    }
    // Forget layouts of texts that are gone.
    for (auto it = texts.begin(); it != texts.end();)
        it = it->second.life.expired() ? texts.erase(it) : std::next(it);
}

void GlUiRenderer::DrawImage(const Image& image, const UIDrawItem& item)
{
    PaintRect p;
    p.rect = ToVec(item.rect);
    p.color = item.color;
    const Sprite* sprite = image.sprite.get();
    if (sprite && sprite->texture)
    {
        p.texture = textures.Get(sprite->texture);
        const Rect uv = sprite->UvRect();
        p.uv = {uv.x, uv.y, uv.x + uv.width, uv.y + uv.height};
    }
    if (const auto* rounded = dynamic_cast<const RoundedImage*>(&image))
    {
        const glm::vec2 scale = item.scale;
        // The rectangle is already scaled, so the radii are asked for the size before scaling: 200
        // x 100 at scale 2 is 100 x 50, and a radius of 10 comes back as 20 pixels.
        const glm::vec2 size(item.rect.width / std::max(scale.x, 1e-6f),
                             item.rect.height / std::max(scale.y, 1e-6f));
        // The smaller scale keeps the corners round when the two axes scale differently.
        p.radii = rounded->EffectiveRadii(size) * std::min(scale.x, scale.y);
    }
    if (image.type == Image::Type::Filled)
    {
        painter.DrawTriangles(p, image.FillTriangles());
        return;
    }
    if (image.type == Image::Type::Sliced && sprite && sprite->texture && sprite->border != glm::vec4(0.0f))
    {
        // Nine parts: the corners keep their size, the edges stretch one way, the middle both. Borders
        // count texture pixels at 100 per reference unit, scaled like the rest of the canvas.
        const float tw = static_cast<float>(sprite->texture->width);
        const float th = static_cast<float>(sprite->texture->height);
        // At 200 pixels per unit this is 0.5, so a border of 20 texels is 10 reference units, or
        // 20 pixels at scale 2.
        const float unitsPerPixel = 100.0f / std::max(sprite->pixelsPerUnit, 1e-3f);
        glm::vec4 b = sprite->border * unitsPerPixel; // left, bottom, right, top
        b.x *= item.scale.x, b.z *= item.scale.x, b.y *= item.scale.y, b.w *= item.scale.y;
        // Borders wider than the rectangle shrink together.
        const float fx = b.x + b.z > item.rect.width ? item.rect.width / (b.x + b.z) : 1.0f;
        // Example: borders of 20 and 40 in a height of 30 give 0.5, so they become 10 and 20 and
        // the middle row has no height left. The painter skips parts without a positive size.
        const float fy = b.y + b.w > item.rect.height ? item.rect.height / (b.y + b.w) : 1.0f;
        b.x *= fx, b.z *= fx, b.y *= fy, b.w *= fy;
        const Rect& sr = sprite->rect;
        const float xs[4] = {item.rect.x, item.rect.x + b.x, item.rect.xMax() - b.z, item.rect.xMax()};
        const float ys[4] = {item.rect.y, item.rect.y + b.y, item.rect.yMax() - b.w, item.rect.yMax()};
        // Uses the sprite's own border, not the scaled or shrunk one: a border of 16 on a full
        // sprite 64 wide always cuts at 0.25 and 0.75, whatever the size on screen.
        const float us[4] = {sr.x / tw, (sr.x + sprite->border.x) / tw, (sr.xMax() - sprite->border.z) / tw,
                             sr.xMax() / tw};
        const float vs[4] = {sr.y / th, (sr.y + sprite->border.y) / th, (sr.yMax() - sprite->border.w) / th,
                             sr.yMax() / th};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
            {
                if (i == 1 && j == 1 && !image.fillCenter)
                    continue;
                PaintRect part = p;
                part.rect = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                part.uv = {us[i], vs[j], us[i + 1], vs[j + 1]};
                // Radii apply to the box being drawn, so keeping them would round every part at
                // its own corners.
                part.radii = glm::vec4(0.0f);
                painter.Draw(part);
            }
        return;
    }
    painter.Draw(p);
}

void GlUiRenderer::DrawRawImage(const RawImage& image, const UIDrawItem& item)
{
    PaintRect p;
    p.rect = ToVec(item.rect);
    p.color = item.color;
    // A null texture gives 0, which the painter draws as plain colour.
    p.texture = textures.Get(image.texture);
    // May reach beyond 0..1: with a repeating texture, a width of 2 shows the picture twice.
    p.uv = {image.uvRect.x, image.uvRect.y, image.uvRect.x + image.uvRect.width,
            image.uvRect.y + image.uvRect.height};
    painter.Draw(p);
}

void GlUiRenderer::DrawTextItem(const Text& text, const UIDrawItem& item)
{
    if (text.text.empty() || item.color.a <= 0.0f)
        return;
    // Laid out and baked at the canvas's scale, as the design sizes it; the scales of the text and of
    // what holds it (a pop-up growing from nothing, a pressed button) stretch the laid-out glyphs. So a
    // text whose scale animates is laid out and baked once, not at every size it passes through.
    const float scale = item.canvas ? item.canvas->ScaleFactor() : item.scale.y;
    // Only what the item's scale adds to the canvas's: an item at 3 on a canvas at 2 is laid out
    // at 2 and stretched by 1.5.
    const glm::vec2 stretch = item.scale / std::max(scale, 1e-6f);
    if (scale <= 0.0f || stretch.x <= 1e-4f || stretch.y <= 1e-4f)
        return; // scaled to nothing
    const bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldItalic;
    const bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    const int alignH = static_cast<int>(std::lround(Text::AlignX(text.alignment) * 2.0f));
    // The vertical setting is turned round: an AlignY of 1 gives 0 and one of 0 gives 2, while 0.5
    // gives 1 on both axes.
    const int alignV = 2 - static_cast<int>(std::lround(Text::AlignY(text.alignment) * 2.0f));
    const std::string path =
        text.font.empty() ? std::string(FontLibrary::defaultFont) : Fonts::Path(text.font);
    // The text's box before the stretch, at the same top-left corner.
    Rect r = item.rect;
    r.width /= stretch.x;
    r.height /= stretch.y;
    // Keeps the top edge, about which the painter stretches. A box from 100 to 160 with a stretch
    // of 1.5 becomes 40 high from 120 to 160, and stretching brings it back to 60.
    r.y = item.rect.yMax() - r.height;

    // Whatever changes the layout must be in this key, or a stale one would be drawn. Colour,
    // italics and the clip are left out because they are applied when drawing.
    const std::string key = text.text + '\x1f' + path + '\x1f' + std::to_string(text.fontSize) + '\x1f' +
                            std::to_string(scale) + '\x1f' + std::to_string(bold) + std::to_string(wrap) +
                            std::to_string(alignH) + std::to_string(alignV) + '\x1f' +
                            std::to_string(r.width) + '\x1f' + std::to_string(r.height) + '\x1f' +
                            std::to_string(text.lineSpacing) + std::to_string(text.resizeTextForBestFit) +
                            std::to_string(text.resizeTextMinSize) + std::to_string(text.resizeTextMaxSize);
    CachedText& cached = texts[&text];
    // The key of the map is an address, which a new text may reuse; the life token tells it from
    // the one that died.
    if (cached.life.expired() || cached.life.lock() != text.Life())
    {
        cached = CachedText{};
        cached.life = text.Life();
    }
    // The atlas can also change through other texts that use it, hence the version check beside
    // the key.
    if (cached.key != key || !cached.atlas || cached.atlasVersion != cached.atlas->Version())
    {
        auto px = [scale](int size) {
            return static_cast<int>(std::lround(static_cast<float>(size) * scale));
        };
        const TextFit fit{.size = px(text.fontSize),
                          .bestFit = text.resizeTextForBestFit,
                          .minSize = px(text.resizeTextMinSize),
                          .maxSize = px(text.resizeTextMaxSize)};
        TextLayout::Fitted fitted = TextLayout::LayoutFitted(
            [&](int pixelSize) { return fonts.Get(path, pixelSize, bold); }, text.text, r.width, r.height,
            {alignH, alignV}, fit, text.lineSpacing, wrap);
        // The key is not stored yet, so the next frame tries again.
        if (!fitted.atlas)
            return;
        cached.atlas = std::move(fitted.atlas);
        cached.layout = std::move(fitted.layout);
        cached.key = key;
        // Read after the layout, so glyphs baked by this very layout do not make it look outdated
        // next time.
        cached.atlasVersion = cached.atlas->Version();
    }
    // Lines that do not fit wholly are cut at the rectangle (vertical truncate); overflow lets them out.
    glm::vec4 clip = ClipOf(item.rect);
    // Unwrapped lines may run past the sides, so only the vertical limits stay. The clip is the
    // stretched rectangle, matching the final glyph positions.
    if (!wrap)
        clip.x = noClip.x, clip.z = noClip.z;
    if (text.verticalOverflow == VerticalWrapMode::Overflow)
        clip.y = noClip.y, clip.w = noClip.w;
    // Asked for after the layout, so that glyphs it has just baked are in the upload.
    const GLuint atlasTexture = textures.Get(cached.atlas);
    const bool italic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldItalic;
    painter.DrawText(cached.layout, {r.x, r.yMax()}, atlasTexture,
                     {static_cast<float>(cached.atlas->Width()), static_cast<float>(cached.atlas->Height())},
                     item.color, clip, italic ? italicSlant : 0.0f, stretch);
}

// Paints a string straight into the open painting, outside the text cache: it is laid out again on
// each call. The size is in framebuffer pixels, rounded to a whole number, with no canvas scale
// applied.
void GlUiRenderer::DrawText(const std::string& utf8, const std::string& fontPath, float pixelSize, bool bold,
                            int alignH, int alignV, const Rect& rect, const Color& color, bool wrap,
                            bool clip, float lineSpacing)
{
    if (utf8.empty())
        return;
    TextLayout::Fitted fitted = TextLayout::LayoutFitted(
        [&](int size) { return fonts.Get(fontPath, size, bold); }, utf8, rect.width, rect.height,
        {alignH, alignV}, TextFit{.size = static_cast<int>(std::lround(pixelSize))}, lineSpacing, wrap);
    if (!fitted.atlas)
        return;
    const std::shared_ptr<FontAtlas>& atlas = fitted.atlas;
    const TextLayout::Result& layout = fitted.layout;
    const GLuint atlasTexture = textures.Get(atlas);
    painter.DrawText(layout, {rect.x, rect.yMax()}, atlasTexture,
                     {static_cast<float>(atlas->Width()), static_cast<float>(atlas->Height())}, color,
                     clip ? ClipOf(rect) : noClip);
}

} // namespace engine
