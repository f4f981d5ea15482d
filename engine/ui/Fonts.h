#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Names for font files, so texts can say "Heavitas" instead of a path. One table for the process.
class Fonts
{
public:
    Fonts() = delete;
    /// Registers or replaces a name.
    static void Register(std::string_view name, std::string_view path);
    /// The file of a registered name; any other value is taken as a path and returned as it is.
    static std::string Path(std::string_view nameOrPath);
    static bool IsRegistered(std::string_view name);
    /// Registered names in alphabetical order.
    static std::vector<std::string> Names();
    static void Clear();
};

} // namespace engine
