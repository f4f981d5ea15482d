/*
 * Collects the tracks of a clip and works out its length from them on each call, so keys added
 * later still count.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

AnimationTrack& AnimationClip::Add(std::string path, AnimatedProperty property)
{
    // The returned reference points into the vector, so the next track added may invalidate it.
    tracks.emplace_back(std::move(path), property);
    return tracks.back();
}

AnimationTrack& AnimationClip::AddMaterialColor(std::string path, std::string materialProperty,
                                                int materialIndex)
{
    AnimationTrack& t = Add(std::move(path), AnimatedProperty::MaterialColor);
    t.materialProperty = std::move(materialProperty);
    t.materialIndex = materialIndex;
    return t;
}

float AnimationClip::Length() const
{
    constexpr float minimum = 1e-4f;
    if (length > 0.0f)
        return length;
    float end = 0.0f;
    for (const AnimationTrack& t : tracks)
        end = std::max(end, t.EndTime());
    return std::max(end, minimum);
}

} // namespace engine
