#pragma once

#include <glm/vec4.hpp>

namespace engine {

/// A colour: four floats, red, green, blue, alpha, nominally 0 to 1 (nothing clamps them).
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    glm::vec4 Vec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;

    /// Component-wise interpolation, t not clamped.
    static constexpr Color Lerp(const Color& x, const Color& y, float t)
    {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

} // namespace engine
