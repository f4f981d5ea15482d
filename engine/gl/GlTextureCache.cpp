/*
 * Keeps one GL texture per live source object and uploads it only when a caller asks for its name.
 * Both Get overloads find the entry for the source's address through Slot and then compare
 * versions: equal returns the name untouched, different sends pixels up and stores the new
 * version. Collect drops the entries of dead sources, while Abandon empties both maps without
 * calling GL. Uploads and deletions need the owning context to be current.
 */
#include "engine/gl/GlTextureCache.h"

#include "engine/gl/FontAtlas.h"

namespace engine {

// After Abandon the maps are empty, so no name of a lost context is deleted here.
GlTextureCache::~GlTextureCache()
{
    for (auto* in : {&textures, &atlases})
        for (auto& [key, e] : *in)
            glDeleteTextures(1, &e.name);
}

GlTextureCache::Entry& GlTextureCache::Slot(std::map<const void*, Entry>& in,
                                            const std::shared_ptr<const void>& source, bool& fresh)
{
    Entry& e = in[source.get()];
    // An address can be reused by a new object after the old one died: the weak pointer tells.
    if (e.name == 0 || e.source.expired() || e.source.lock() != source)
    {
        if (e.name == 0)
            glGenTextures(1, &e.name);
        e.source = source;
        // Version 0 marks a copy with nothing uploaded for this source. A reused address keeps its
        // GL name but restarts at 0, so the old object's picture gets replaced; sources must
        // therefore not report 0 themselves.
        e.version = 0;
    }
    fresh = e.version == 0;
    return e;
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture)
{
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return 0;
    bool fresh = false;
    Entry& e = Slot(textures, texture, fresh);
    if (e.version == texture->version)
        return e.name;
    ++uploads;
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t need = static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
    if (texture->pixels.size() >= need)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->pixels.data());
    const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = texture->version;
    return e.name;
}

GLuint GlTextureCache::Get(const std::shared_ptr<FontAtlas>& atlas)
{
    if (!atlas)
        return 0;
    bool fresh = false;
    Entry& e = Slot(atlases, atlas, fresh);
    if (e.version == atlas->Version())
        return e.name;
    ++uploads;
    glBindTexture(GL_TEXTURE_2D, e.name);
    // Rows of one byte per pixel are packed tightly; with GL's default alignment of 4 a row of 5
    // bytes would be read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Patches fit only the copy taken at the release: with a release at version 5, a copy at 5
    // takes them, while a copy at 4 or of another height goes up whole.
    if (!fresh && atlas->PixelsReleased() && atlas->ReleasedAt() == e.version && atlas->Height() == e.height)
    {
        // The copy holds everything up to the release: only the glyphs baked since go up.
        for (const FontAtlas::Patch& p : atlas->Patches())
            glTexSubImage2D(GL_TEXTURE_2D, 0, p.x, p.y, p.width, p.height, GL_RED, GL_UNSIGNED_BYTE, p.bytes.data());
    }
    else
    {
        atlas->RestorePixels(); // a new copy (a lost context, a taller atlas) needs the atlas whole
        // Empty while no glyph has a bitmap: then no quad reads the texture.
        const std::vector<uint8_t>& pixels = atlas->Pixels();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->Width(), atlas->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels.empty() ? nullptr : pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    atlas->ReleasePixels();
    e.version = atlas->Version();
    e.height = atlas->Height();
    return e.name;
}

void GlTextureCache::Collect()
{
    for (auto* in : {&textures, &atlases})
        for (auto it = in->begin(); it != in->end();)
        {
            if (it->second.source.expired())
            {
                // Erasing the entry alone would leak the GL texture.
                glDeleteTextures(1, &it->second.name);
                it = in->erase(it);
            }
            else
                ++it;
        }
}

void GlTextureCache::Abandon()
{
    textures.clear();
    atlases.clear();
}

} // namespace engine
