#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include <epoxy/gl.h>

#include "engine/render/Texture.h"

namespace engine {

class FontAtlas;

/// GPU copies of textures made at run time and of font atlases. A copy is uploaded on first use and
/// again when the source's version changes; copies of sources that are gone are deleted by Collect().
/// An atlas lets its pixels go once copied: its new glyphs come as patches into the copy.
class GlTextureCache
{
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL name for a texture (wrap and filter modes as the texture says); 0 for null.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    /// The single-channel GL texture of a font atlas.
    GLuint Get(const std::shared_ptr<FontAtlas>& atlas);
    /// Deletes copies whose source no longer exists. Call once a frame.
    void Collect();
    /// The context was lost: forget every GL name (the sources upload again on next use).
    void Abandon();
    int Count() const { return static_cast<int>(textures.size() + atlases.size()); }
    /// How many uploads have been made: a picture drawn from a texture may have changed when it grew.
    uint64_t Uploads() const { return uploads; }

private:
    struct Entry
    {
        std::weak_ptr<const void> source;
        GLuint name = 0;
        uint64_t version = 0;
        int height = 0; // of an atlas's copy
    };
    Entry& Slot(std::map<const void*, Entry>& in, const std::shared_ptr<const void>& source, bool& fresh);

    std::map<const void*, Entry> textures; // lookup by address only; the weak pointer tells reuse
    std::map<const void*, Entry> atlases;
    uint64_t uploads = 0;
};

} // namespace engine
