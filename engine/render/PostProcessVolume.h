#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// One setting of a volume's effect. Only a set (overriding) value counts: the others come from the
/// volumes below it, or from the effect's default. Assigning a value sets it.
template <class T> struct VolumeParameter
{
    T value{};
    bool overrideState = false;

    constexpr VolumeParameter(T initial = T{}) : value(initial) {}
    VolumeParameter& operator=(T v)
    {
        Override(v);
        return *this;
    }
    void Override(T v)
    {
        value = v;
        overrideState = true;
    }
    operator T() const { return value; }
};

struct MotionBlurSettings;

/// Post-processing for the cameras inside it. A global volume acts everywhere; any other acts while the
/// camera is inside its box, and fades out over `blendDistance` beyond it. Where volumes overlap, they
/// apply from the lowest priority to the highest, each blending its set values in by its weight.
class PostProcessVolume : public Component
{
public:
    /// Blur along the screen motion of each pixel between two frames.
    struct MotionBlur
    {
        /// What a sample count of 0 stands for: 16 taps, enough that a fast sideways pan over the
        /// longest blur the renderer allows (8 % of the screen) shows no separate copies on a phone.
        static constexpr int defaultSampleCount = 16;

        VolumeParameter<bool> enabled{false};
        VolumeParameter<float> shutterAngle{270.0f}; ///< degrees, 0..360
        VolumeParameter<int> sampleCount{0};         ///< taps along the motion vector; 0: the default
    };

    bool isGlobal = true;
    glm::vec3 center{0.0f};     ///< the box: middle, in the object's local space (not global only)
    glm::vec3 size{1.0f};       ///< the box: full edge lengths, scaled with the object
    float blendDistance = 0.0f; ///< world units beyond the box over which the weight falls to 0
    float priority = 0.0f;
    float weight = 1.0f; ///< 0..1: how strongly its effects apply
    MotionBlur motionBlur;

    /// How strongly it acts at `point`: its weight inside the box (or anywhere when global), falling
    /// in a straight line to 0 at `blendDistance` outside; 0 when it is switched off.
    float WeightAt(const glm::vec3& point) const;

    /// The blended motion blur at `point` of the given volumes (inactive ones are skipped).
    static MotionBlurSettings MotionBlurAt(const glm::vec3& point,
                                           const std::vector<PostProcessVolume*>& volumes);
    /// The same for every volume in the running scene.
    static MotionBlurSettings MotionBlurAt(const glm::vec3& point);
};

/// The motion blur a camera ends up with after every volume has had its say.
struct MotionBlurSettings
{
    float amount = 0.0f;         ///< 0..1: how far the effect is switched on (volume weights blend it)
    float shutterAngle = 270.0f; ///< degrees, 0..360: fraction of the frame the shutter is open
    int sampleCount =
        PostProcessVolume::MotionBlur::defaultSampleCount; ///< taps along the motion, at least 1

    bool Active() const { return amount > 0.0f && shutterAngle > 0.0f; }
    /// The open fraction of the frame the blur spans: shutter angle / 360, scaled by the amount.
    float Shutter() const;
};

} // namespace engine
