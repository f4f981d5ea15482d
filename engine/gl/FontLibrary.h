#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/gl/FontAtlas.h"

namespace engine {

/// Loaded font files and their atlases by pixel size and weight. A font that cannot be loaded (missing,
/// not a font, damaged) falls back to the kit's fallback face (DejaVu Sans from fonts-dejavu-core,
/// found as Fonts::FallbackPath finds it), with one warning per file.
class FontLibrary
{
public:
    /// The fallback face's usual path; asking for it (or for "") gets the fallback face wherever it lies.
    static constexpr const char* defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int largestSize = 512; ///< pixels; larger texts are baked at this size
    static constexpr int exactSizesUpTo = 32; ///< pixels; larger sizes share atlases (see BakedSize)
    static constexpr int coarseSizesFrom = 128; ///< pixels; above, the shared sizes are a third apart

    /// The atlas for a font file at a pixel size; bold picks the family's bold file when there is one
    /// ("X-Regular.ttf" -> "X-Bold.ttf"), else thickens the regular glyphs. nullptr only when not even
    /// the default face loads. The atlas is baked at BakedSize(pixelSize): its PixelSize() may be
    /// larger than asked, and a layout scales it down (TextLayout::LayoutFitted does).
    std::shared_ptr<FontAtlas> Get(const std::string& path, int pixelSize, bool bold);

    /// The size an atlas for `pixelSize` is baked at: small sizes exactly (their hinting matters);
    /// above, the next of a series an eighth apart, so that a text whose size animates or is fitted
    /// to its box does not bake a new atlas of large glyphs for every pixel it passes through. Drawn
    /// at most an eighth smaller than baked, the glyphs stay sharp. Past `coarseSizesFrom` the series
    /// steps by a third: a countdown's digits popping up to a few hundred pixels bake four atlases,
    /// not six, and glyphs that large stay smooth drawn a quarter smaller.
    static int BakedSize(int pixelSize);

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
