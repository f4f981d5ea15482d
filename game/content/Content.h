#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace content {

/// Build index of the interface kit's gallery scene (the designers' preview, `--gallery`).
constexpr int galleryScene = 2;

/// Registers every scene, template and resource of the game on the engine.
void RegisterContent(engine::Engine& engine);

/// RegisterContent in the steps it is made of, in the order they must run: the scenes, the gallery,
/// each course file in turn, the built-in course last (it fills only what the files left). Running every
/// step is RegisterContent; a browser gives each step a task of its own, so reading the twelve course
/// files never holds the page up in one piece.
std::vector<std::function<void(engine::Engine&)>> ContentSteps();

/// Switches the edition shown (tavrol, quimsel, ardune, pelsker) before anything reads the design.
/// Returns false, changing nothing, for an unknown name.
bool SelectEdition(std::string_view name);

} // namespace content
