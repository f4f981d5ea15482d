#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/gl/FontAtlas.h"

namespace engine {

/// Loaded font files and their atlases by pixel size and weight. A font that cannot be loaded falls back
/// to the default face (DejaVu Sans from fonts-dejavu-core), with one warning per file.
class FontLibrary
{
public:
    static constexpr const char* defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int largestSize = 512; ///< pixels; larger texts are baked at this size

    /// The atlas for a font file at a pixel size; bold picks the family's bold file when there is one
    /// ("X-Regular.ttf" -> "X-Bold.ttf"), else thickens the regular glyphs. nullptr only when not even
    /// the default face loads.
    std::shared_ptr<FontAtlas> Get(const std::string& path, int pixelSize, bool bold);

    /// The bold sibling file of a font file, or empty when there is none.
    static std::string BoldSibling(const std::string& path);

    /// Drops every atlas (they are rebuilt on demand); faces stay loaded.
    void Clear() { atlases.clear(); }

private:
    std::shared_ptr<FontFace> Face(const std::string& path);

    std::map<std::string, std::shared_ptr<FontFace>> faces; // by path; null: failed
    std::map<std::tuple<std::string, int, bool>, std::shared_ptr<FontAtlas>> atlases;
    std::map<std::string, std::string> boldFiles; // path -> bold sibling ("" none)
};

} // namespace engine
