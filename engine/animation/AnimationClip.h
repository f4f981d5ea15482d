#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationTrack.h"

namespace engine {

/// A piece of animation: tracks of keys on the animator's object and its descendants.
/// Built in code and shared between animators (std::shared_ptr<const AnimationClip>).
class AnimationClip
{
public:
    std::string name;
    bool loop = false;   ///< a looping clip wraps its time; otherwise it holds the last pose
    float length = 0.0f; ///< s; 0 means "up to the last key"
    std::vector<AnimationTrack> tracks;

    explicit AnimationClip(std::string name = {}, bool loop = false) : name(std::move(name)), loop(loop) {}

    /// Adds a track and returns it for its keys: clip.Add("Arm", AnimatedProperty::LocalRotation).Key(0,
    /// ...).
    AnimationTrack& Add(std::string path, AnimatedProperty property);
    /// A material colour track ("_Color", "_EmissionColor") on material slot `materialIndex`.
    AnimationTrack& AddMaterialColor(std::string path, std::string materialProperty, int materialIndex = 0);

    /// s: `length` if set, else the time of the last key of any track (never below a tiny positive
    /// value, so normalised times stay defined).
    float Length() const;
};

} // namespace engine
