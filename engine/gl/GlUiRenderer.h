#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/gl/FontLibrary.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/gl/GlUiPainter.h"
#include "engine/gl/TextLayout.h"
#include "engine/render/Rect.h"

namespace engine {

class Image;
class RawImage;
class Scene;
class Text;
struct UIDrawItem;

/// Draws the interface of a scene, back to front as the draw list orders it: images (sprite, tint,
/// nine-slice, fills), rounded images, raw images and texts, shadow copies just under their graphic.
class GlUiRenderer
{
public:
    GlUiRenderer(GlUiPainter& painter, GlTextureCache& textures, FontLibrary& fonts)
        : painter(painter), textures(textures), fonts(fonts)
    {
    }

    /// Onto the bound framebuffer of the given size (painter Begin/End included).
    void Render(const Scene& scene, int width, int height);
    /// Only gathers the interface in the painter (Begin included): the caller signs and ends it.
    void Gather(const Scene& scene, int width, int height);
    /// One text in a screen rectangle (the alert panel uses it too).
    void DrawText(const std::string& utf8, const std::string& fontPath, float pixelSize, bool bold,
                  int alignH, int alignV, const Rect& rect, const Color& color, bool wrap, bool clip,
                  float lineSpacing = 1.0f);

private:
    void DrawImage(const Image& image, const UIDrawItem& item);
    void DrawRawImage(const RawImage& image, const UIDrawItem& item);
    void DrawTextItem(const Text& text, const UIDrawItem& item);
    // Layouts are kept while their inputs stay the same: most texts do not change from frame to frame.
    struct CachedText
    {
        std::weak_ptr<int> life;
        std::string key;
        std::shared_ptr<FontAtlas> atlas;
        TextLayout::Result layout;
        uint64_t atlasVersion = 0;
    };

    GlUiPainter& painter;
    GlTextureCache& textures;
    FontLibrary& fonts;
    std::map<const Text*, CachedText> texts; // lookup by address only; the life token tells reuse
};

} // namespace engine
