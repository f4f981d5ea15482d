#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

/// What a track drives on its target object.
enum class AnimatedProperty
{
    LocalPosition,    ///< Transform::localPosition (xyz)
    LocalRotation,    ///< local Euler angles in degrees (xyz), interpolated per axis
    LocalScale,       ///< Transform::localScale (xyz)
    GraphicColor,     ///< colour of the object's UI graphic: Image, RawImage or Text (rgba)
    MaterialColor,    ///< a colour property of the object's mesh renderer material (rgba)
    CanvasGroupAlpha, ///< CanvasGroup::alpha (x)
    Active,           ///< the object's active flag (x > 0.5 is active); always stepped
};

enum class Interpolation
{
    Linear, ///< straight line between keys
    Smooth, ///< eases in and out of each key (smoothstep), for pops and bounces
    Step,   ///< holds each key until the next
};

/// One key of a track: a time in seconds from the clip start and a value (unused components 0).
struct Keyframe
{
    float time = 0.0f;
    glm::vec4 value{0.0f};
};

/// Keys for one property of one object below the animator: `path` "" is the animator's own object,
/// "Body/Wheel" a descendant by names. Keys are kept sorted by time.
class AnimationTrack
{
public:
    std::string path; ///< child path from the animator's object
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::string materialProperty = "_Color"; ///< MaterialColor only: "_Color", "_EmissionColor"
    int materialIndex = 0;                   ///< MaterialColor only: which material slot
    std::vector<Keyframe> keys;

    AnimationTrack() = default;
    AnimationTrack(std::string path, AnimatedProperty property);

    AnimationTrack& Key(float time,
                        glm::vec4 value); ///< inserted in time order (a key at the same time is replaced)
    AnimationTrack& Key(float time, const glm::vec3& value) { return Key(time, glm::vec4(value, 0.0f)); }
    AnimationTrack& Key(float time, const Color& value) { return Key(time, value.Vec4()); }
    AnimationTrack& Key(float time, float value) { return Key(time, glm::vec4(value, 0.0f, 0.0f, 0.0f)); }
    AnimationTrack& Key(float time, bool value) { return Key(time, value ? 1.0f : 0.0f); }
    AnimationTrack& SetInterpolation(Interpolation mode);

    /// The value at `time` s: the first key's before it, the last key's after it. Asserts on no keys.
    glm::vec4 Sample(float time) const;
    float EndTime() const; ///< s, time of the last key; 0 without keys
};

} // namespace engine
