#include "game/content/Content.h"

namespace content {

// Placeholder until the shell's configuration lands.
bool SelectEdition(std::string_view name)
{
    return name == "tavrol" || name == "quimsel" || name == "ardune" || name == "pelsker";
}

} // namespace content
