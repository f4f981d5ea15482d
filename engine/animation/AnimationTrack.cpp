/*
 * Stores keys in time order and reads a value between them. Key keeps the order and lets no two
 * keys share a time, and Sample relies on both for its binary search and its division.
 */
#include "engine/animation/AnimationTrack.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

AnimationTrack::AnimationTrack(std::string trackPath, AnimatedProperty prop)
    : path(std::move(trackPath)), property(prop)
{
    if (property == AnimatedProperty::Active)
        interpolation = Interpolation::Step;
}

AnimationTrack& AnimationTrack::Key(float time, glm::vec4 value)
{
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time)
        it->value = value;
    else
        keys.insert(it, Keyframe{time, value});
    return *this;
}

AnimationTrack& AnimationTrack::SetInterpolation(Interpolation mode)
{
    interpolation = mode;
    return *this;
}

glm::vec4 AnimationTrack::Sample(float time) const
{
    ENGINE_ASSERT(!keys.empty(), "AnimationTrack::Sample: track \"" + path + "\" has no keys");
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // First key after `time`; the one before it is at or before `time`.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    const bool step = interpolation == Interpolation::Step || property == AnimatedProperty::Active;
    if (step)
        return prev->value;
    // With keys of 0 at 1 s and 10 at 3 s, time 1.5 gives u = 0.25 and the value 2.5; Smooth turns
    // u into 0.156, giving about 1.56.
    float u = (time - prev->time) / (next->time - prev->time);
    if (interpolation == Interpolation::Smooth)
        u = u * u * (3.0f - 2.0f * u);
    return prev->value + (next->value - prev->value) * u;
}

float AnimationTrack::EndTime() const
{
    return keys.empty() ? 0.0f : keys.back().time;
}

} // namespace engine
