/*
 * Turns a font path, pixel size and weight into a shared atlas, making each on first request. Get
 * rounds the size through BakedSize, looks in the atlas cache, then gets the face from Face and,
 * for bold, a sibling file from BoldSibling. Failures are cached too: a null face outlives Clear,
 * so a file that failed is not read again.
 */
#include "engine/gl/FontLibrary.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Fonts.h"

namespace engine {

std::string FontLibrary::BoldSibling(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path p(path);
    const std::string stem = p.stem().string();
    const std::string ext = p.extension().string();
    std::vector<std::string> candidates;
    for (const char* regular : {"-Regular", "-Book", "-Medium"})
    {
        // rfind plus the length check accepts the suffix only at the very end: "X-Regular" gives
        // "X-Bold", while "X-Regular-Old" gives nothing here.
        const size_t at = stem.rfind(regular);
        if (at != std::string::npos && at + std::char_traits<char>::length(regular) == stem.size())
            candidates.push_back(stem.substr(0, at) + "-Bold");
    }
    candidates.push_back(stem + "-Bold");
    candidates.push_back(stem + "Bold");
    for (const std::string& c : candidates)
    {
        const fs::path sibling = p.parent_path() / (c + ext);
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (sibling != p && fs::is_regular_file(sibling, ec))
            return sibling.string();
    }
    return {};
}

std::shared_ptr<FontFace> FontLibrary::Face(const std::string& path)
{
    auto it = faces.find(path);
    if (it != faces.end())
        return it->second;
    std::string error;
    std::shared_ptr<FontFace> face = FontFace::Load(path, &error);
    if (!face)
        Log::Warning("font", error + (path == Fonts::FallbackPath() ? std::string("; texts are not drawn")
                                                                     : "; using " + Fonts::FallbackPath()));
    faces.emplace(path, face);
    return face;
}

int FontLibrary::BakedSize(int pixelSize)
{
    if (pixelSize <= exactSizesUpTo)
        return std::max(1, pixelSize);
    // Walks the series from 32: 36, 41, 47 and so on, so 40 gives 41. Rounding up keeps the result
    // at or above the request until the cap: 500 steps from 447 to 596, then is cut to 512.
    int size = exactSizesUpTo;
    while (size < pixelSize && size < largestSize)
        size = size < coarseSizesFrom ? (size * 9 + 7) / 8  // an eighth larger, rounded up
                                      : (size * 4 + 2) / 3; // a third larger
    return std::min(size, largestSize);
}

std::shared_ptr<FontAtlas> FontLibrary::Get(const std::string& requested, int pixelSize, bool bold)
{
    const int size = BakedSize(pixelSize);
    const std::string& fallback = Fonts::FallbackPath();
    const std::string& path = requested.empty() || requested == defaultFont ? fallback : requested;
    const auto key = std::make_tuple(path, size, bold);
    auto it = atlases.find(key);
    if (it != atlases.end())
        return it->second;

    std::shared_ptr<FontFace> face = Face(path);
    // The size is already baked and BakedSize leaves such sizes unchanged, so both keys share one
    // atlas. The recursion ends there, since its path is the fallback.
    if (!face && path != fallback)
        return atlases[key] = Get(fallback, size, bold);
    if (!face)
        return atlases[key] = nullptr;
    int embolden = 0;
    if (bold)
    {
        auto b = boldFiles.find(path);
        if (b == boldFiles.end())
            b = boldFiles.emplace(path, BoldSibling(path)).first;
        std::shared_ptr<FontFace> boldFace = b->second.empty() ? nullptr : Face(b->second);
        // A real bold face needs no thickening; otherwise the stroke grows with size: 1 pixel at
        // 20, 2 at 60.
        if (boldFace)
            face = boldFace;
        else
            embolden = std::max(1, size / 24);
    }
    return atlases[key] = std::make_shared<FontAtlas>(face, size, embolden);
}

} // namespace engine

// Compares the text, not the pointers, at compile time; Get relies on defaultFont to recognise
// requests for the fallback.
static_assert(std::string_view(engine::FontLibrary::defaultFont) == engine::Fonts::fallbackGuess,
              "the renderer's fallback face is the kit's");
