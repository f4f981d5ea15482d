#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// A value key of a curve.
struct CurveKey
{
    float time = 0.0f;
    float value = 1.0f;
};

/// A number over a 0..1 range (a particle's life), linear between keys and held beyond the end keys.
/// Without keys it is 1.
class FloatCurve
{
public:
    std::vector<CurveKey> keys; ///< in time order

    FloatCurve() = default;
    FloatCurve(std::vector<CurveKey> keys) : keys(std::move(keys)) {} // implicit: `.size = {{0, 1}, {1, 0}}`
    static FloatCurve Linear(float from, float to) { return FloatCurve({{0.0f, from}, {1.0f, to}}); }

    float Evaluate(float time) const;
};

} // namespace engine
