#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

/// A colour key of a gradient: `time` 0..1 along the particle's life.
struct GradientKey
{
    float time = 0.0f;
    Color color = Color::White();
};

/// Colour over a 0..1 range, blended linearly between keys and held beyond the end keys.
/// Without keys it is white.
class Gradient
{
public:
    std::vector<GradientKey> keys; ///< in time order

    Gradient() = default;
    Gradient(std::vector<GradientKey> keys)
        : keys(std::move(keys)) {} // implicit: `.color = {{0, a}, {1, b}}`
    /// From `from` to `to`, e.g. a flame fading from opaque yellow to clear red.
    static Gradient Blend(const Color& from, const Color& to) { return Gradient({{0.0f, from}, {1.0f, to}}); }

    Color Evaluate(float time) const;
};

} // namespace engine
