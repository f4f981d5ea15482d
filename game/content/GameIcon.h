#pragma once

#include <cstdint>
#include <vector>

namespace content {

/// The game's icon, drawn in code so every size is sharp and the window, the menu entry and the package
/// share one picture: a road drawn in a curve over a green hill towards the sky, the orange car on it and
/// the glowing draw point at its tip, on a rounded square.
///
/// `size` x `size` RGBA8 pixels, rows from the top, straight (not premultiplied) alpha; transparent
/// outside the rounded square. `size` must be at least 1.
std::vector<uint8_t> DrawGameIcon(int size);

} // namespace content
