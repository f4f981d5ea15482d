#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Names for font files, so texts can say "Heavitas" instead of a path. One table for the process.
/// Files are found, not assumed: `Find` tries the usual path first and then asks fontconfig for the
/// family and style (desktop builds), so the faces are found under any prefix.
class Fonts
{
public:
    /// The kit's fallback face: drawn where a face cannot be found or read.
    static constexpr const char* fallbackFamily = "DejaVu Sans";
    static constexpr const char* fallbackStyle = "Book";
    static constexpr const char* fallbackGuess = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    Fonts() = delete;
    /// Registers or replaces a name.
    static void Register(std::string_view name, std::string_view path);
    /// The file of a registered name; any other value is taken as a path and returned as it is.
    static std::string Path(std::string_view nameOrPath);
    static bool IsRegistered(std::string_view name);
    /// Registered names in alphabetical order.
    static std::vector<std::string> Names();
    static void Clear();

    /// The file of a face: `firstGuess` when it is a regular file, else the font file fontconfig knows
    /// for exactly this family and style (TrueType and OpenType files before web formats), else empty.
    static std::string Find(std::string_view family, std::string_view style, std::string_view firstGuess);
    /// The fallback face's file, found as `Find` does (once a process); `fallbackGuess` when nothing
    /// has it, so that its loading names the file.
    static const std::string& FallbackPath();
};

} // namespace engine
