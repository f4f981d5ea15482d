#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace content {

/// Build index of the interface kit's gallery scene (the designers' preview, `--gallery`).
constexpr int galleryScene = 2;

/// Registers every scene, template and resource of the game on the engine.
void RegisterContent(engine::Engine& engine);

/// Switches the edition shown (tavrol, quimsel, ardune, pelsker) before anything reads the design.
/// Returns false, changing nothing, for an unknown name.
bool SelectEdition(std::string_view name);

} // namespace content
