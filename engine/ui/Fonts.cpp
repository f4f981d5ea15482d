/*
 * Maps font names to paths in one shared table, with unknown names passed through as paths.
 */
#include "engine/ui/Fonts.h"

#include <functional>
#include <map>

namespace engine {

namespace {

// Built on first use, so it exists whenever the first caller runs. std::less<> lets find take a
// string_view without making a string.
std::map<std::string, std::string, std::less<>>& Table()
{
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}

} // namespace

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
