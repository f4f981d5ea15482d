/*
 * Interpolates linearly between keys, which must be in rising time order, and holds the end values
 * outside them.
 */
#include "engine/particles/FloatCurve.h"

namespace engine {

float FloatCurve::Evaluate(float time) const
{
    if (keys.empty())
        return 1.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    // Keys (0, 1) and (2, 3) at time 0.5 give 1 + 2 * 0.5 / 2 = 1.5.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (time < keys[i].time)
        {
            const CurveKey& a = keys[i - 1];
            const CurveKey& b = keys[i];
            return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
        }
    return keys.back().value;
}

} // namespace engine
