/*
 * Maps names to font files in one process-wide table and locates font files on disk. Path looks a
 * value up in the table and passes unknown ones through, so callers may hand it a name or a path.
 * Find does not touch the table: it tests a guessed path, then asks fontconfig where that is built
 * in, and its result must go through Register before Path can return it by name.
 */
#include "engine/ui/Fonts.h"

#ifdef VELKORIS_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace engine {

namespace {

std::map<std::string, std::string, std::less<>>& Table()
{
    // Built on first use, so static initialisers in other files can register names. The
    // transparent std::less<> lets find take a string_view without building a string.
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}

#ifdef VELKORIS_HAS_FONTCONFIG
// Font files fontconfig lists for exactly this family and style (it compares them ignoring case and
// blanks), TrueType and OpenType before web formats, then by path: the same answer every time.
std::string FontconfigFind(std::string_view family, std::string_view style)
{
    FcConfig* config = FcConfigGetCurrent(); // loads the configuration ($FONTCONFIG_FILE too) on first use
    if (!config)
        return {};
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    // Only the file path is requested from each match. The null that ends this variadic list needs
    // the cast to be passed as a pointer.
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr)), FcObjectSetDestroy);
    if (!pattern || !objects)
        return {};
    const std::string f(family), s(style);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(f.c_str()));
    FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(s.c_str()));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(FcFontList(config, pattern.get(), objects.get()),
                                                                FcFontSetDestroy);
    if (!set)
        return {};
    std::vector<std::string> files;
    for (int i = 0; i < set->nfont; ++i)
    {
        // The string belongs to the font set, so it is copied into files before the set is freed.
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
            files.emplace_back(reinterpret_cast<const char*>(file));
    }
    auto rank = [](const std::string& path) {
        std::string ext = std::filesystem::path(path).extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        return (ext == ".ttf" || ext == ".otf" || ext == ".ttc") ? 0 : 1;
    };
    // Rank is compared before path: /b/x.ttf gives (0, path) and beats /a/x.woff with (1, path),
    // although its path sorts later.
    std::sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
        return std::make_pair(rank(a), a) < std::make_pair(rank(b), b);
    });
    return files.empty() ? std::string() : files.front();
}
#endif

} // namespace

std::string Fonts::Find(std::string_view family, std::string_view style, std::string_view firstGuess)
{
    // With an error code, a failed check returns false instead of throwing, and the search goes
    // on.
    std::error_code ec;
    if (!firstGuess.empty() && std::filesystem::is_regular_file(std::filesystem::path(firstGuess), ec))
        return std::string(firstGuess);
#ifdef VELKORIS_HAS_FONTCONFIG
    return FontconfigFind(family, style);
#else
    (void)family;
    (void)style;
    return {};
#endif
}

const std::string& Fonts::FallbackPath()
{
    // The search runs on the first call only; the returned reference stays valid and later font
    // installs go unnoticed.
    static const std::string path = [] {
        std::string found = Find(fallbackFamily, fallbackStyle, fallbackGuess);
        return found.empty() ? std::string(fallbackGuess) : found;
    }();
    return path;
}

void Fonts::Register(std::string_view name, std::string_view path)
{
    Table()[std::string(name)] = std::string(path);
}

std::string Fonts::Path(std::string_view nameOrPath)
{
    auto it = Table().find(nameOrPath);
    return it != Table().end() ? it->second : std::string(nameOrPath);
}

bool Fonts::IsRegistered(std::string_view name)
{
    return Table().find(name) != Table().end();
}

std::vector<std::string> Fonts::Names()
{
    std::vector<std::string> out;
    for (const auto& entry : Table())
        out.push_back(entry.first);
    return out;
}

void Fonts::Clear()
{
    Table().clear();
}

} // namespace engine
