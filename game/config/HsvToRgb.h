#pragma once

#include "engine/core/Color.h"

namespace StandardAssets {

/// Hue, saturation and value (each nominally 0..1) to an opaque colour by the six-sector rule. Computed in
/// floats in a fixed order so every platform gets the same bits; nothing is clamped, so a hue of exactly 1
/// lands in sector 6 (red again) and a hue just below 0 in sector -1. constexpr so compiled-in colour
/// defaults need no start-up order.
constexpr engine::Color HsvToRgb(float h, float s, float v)
{
    if (s == 0.0f)
        return {v, v, v, 1.0f};
    if (v == 0.0f)
        return {0.0f, 0.0f, 0.0f, 1.0f};

    const float h6 = h * 6.0f;
    int sector = static_cast<int>(h6); // floor, also below zero and in constant evaluation
    if (static_cast<float>(sector) > h6)
        --sector;
    const float f = h6 - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));

    switch (sector)
    {
    case 0:
    case 6:
        return {v, t, p, 1.0f};
    case 1:
        return {q, v, p, 1.0f};
    case 2:
        return {p, v, t, 1.0f};
    case 3:
        return {p, q, v, 1.0f};
    case 4:
        return {t, p, v, 1.0f};
    case 5:
    case -1:
        return {v, p, q, 1.0f};
    default:
        // Hues far outside 0..1 have no sector; black rather than a colour nobody asked for.
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
}

} // namespace StandardAssets
