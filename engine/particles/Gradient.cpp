/*
 * Finds the pair of time-ordered keys around the given time and blends their colours.
 */
#include "engine/particles/Gradient.h"

namespace engine {

Color Gradient::Evaluate(float time) const
{
    if (keys.empty())
        return Color::White();
    if (time <= keys.front().time)
        return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (time < keys[i].time)
        {
            const GradientKey& a = keys[i - 1];
            const GradientKey& b = keys[i];
            // Here a.time <= time < b.time, so the divisor is above zero; keys at 0 and 1 sampled
            // at 0.25 give a quarter of the way.
            return Color::Lerp(a.color, b.color, (time - a.time) / (b.time - a.time));
        }
    return keys.back().color;
}

} // namespace engine
