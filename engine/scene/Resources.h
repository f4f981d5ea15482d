#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

/// Templates by resource path ("Levels/Level7"), registered by the content at start-up.
class Resources
{
public:
    void Register(std::string path, Template tmpl);
    /// The template at `path`, or nullptr when there is none.
    const Template* Load(std::string_view path) const;
    bool Has(std::string_view path) const { return Load(path) != nullptr; }
    std::vector<std::string> Paths() const;

private:
    std::map<std::string, Template, std::less<>> templates;
};

} // namespace engine
