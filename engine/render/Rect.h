#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// An axis-aligned rectangle: lower-left corner and size. Units are the caller's (pixels, reference
/// units, texture pixels); y grows upwards like the screen coordinates of engine::Input.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}

    /// The rectangle spanned by two corners, in any order.
    static Rect FromCorners(glm::vec2 a, glm::vec2 b)
    {
        const glm::vec2 lo(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y);
        const glm::vec2 hi(a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// Edges included, so a press on the border of two touching rectangles hits both.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    /// A point given in 0..1 across the rectangle.
    glm::vec2 PointAt(glm::vec2 normalized) const
    {
        return {x + width * normalized.x, y + height * normalized.y};
    }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
