/*
 * Keeps templates in a map sorted by path; Load returns a pointer into it, which stays valid as
 * others are added but sees the new template when its path is registered again.
 */
#include "engine/scene/Resources.h"

namespace engine {

void Resources::Register(std::string path, Template tmpl)
{
    templates.insert_or_assign(std::move(path), std::move(tmpl));
}

const Template* Resources::Load(std::string_view path) const
{
    auto it = templates.find(path);
    return it == templates.end() ? nullptr : &it->second;
}

std::vector<std::string> Resources::Paths() const
{
    std::vector<std::string> out;
    for (const auto& [path, tmpl] : templates)
        out.push_back(path);
    return out;
}

} // namespace engine
