#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Rect.h"
#include "engine/ui/Image.h"

namespace engine {

/// The shape of a filled image as triangles (three points each) in 0..1 across its rectangle, origin
/// bottom left, y up, every triangle clockwise on the screen.
///
/// Horizontal and Vertical keep the `amount` part next to the origin edge. Radial fills cut a wedge
/// around the origin point (the centre for Radial360, the middle of the origin edge for Radial180, the
/// origin corner for Radial90) that opens from the origin's start direction, clockwise or not, by
/// `amount` of the whole turn (360, 180, 90 degrees). Angles are measured with each 90-degree sector
/// stretched to a square, so `amount` 0.125 of a Radial360 always reaches a corner, however wide the
/// image. Start directions, clockwise: Radial360 Bottom/Right/Top/Left point from the centre to that
/// edge; Radial180 Bottom starts at the left, Left at the top, Top at the right, Right at the bottom;
/// Radial90 BottomLeft starts up, TopLeft right, TopRight down, BottomRight left. Counter-clockwise
/// fills start at the other end of the same range, and Radial360 at the same direction.
std::vector<glm::vec2> FillTriangles(Image::FillMethod method, int origin, float amount, bool clockwise);

/// The triangles mapped into `rect`.
std::vector<glm::vec2> MapToRect(const std::vector<glm::vec2>& unitPoints, const Rect& rect);

/// Area of a triangle list in its own units (for checks and tools).
float TriangleArea(const std::vector<glm::vec2>& triangles);

/// Whether a point (0..1 coordinates) lies in the triangle list.
bool TrianglesContain(const std::vector<glm::vec2>& triangles, glm::vec2 p);

} // namespace engine
