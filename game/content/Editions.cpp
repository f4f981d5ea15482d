#include "game/content/Content.h"

#include "game/config/Config.h"

namespace content {

// The preview option: the chosen edition's whole design preset, so every screen and the interface kit see
// what a build of that edition would show.
bool SelectEdition(std::string_view name)
{
    using StandardAssets::Version;
    struct Named
    {
        std::string_view name;
        Version version;
    };
    constexpr Named editions[] = {
        {"tavrol", Version::tavrol},
        {"quimsel", Version::quimsel},
        {"ardune", Version::ardune},
        {"pelsker", Version::pelsker},
    };
    for (const Named& e : editions)
        if (e.name == name)
        {
            StandardAssets::Config::SelectEdition(e.version);
            return true;
        }
    return false;
}

} // namespace content
