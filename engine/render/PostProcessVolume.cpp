#include "engine/render/PostProcessVolume.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

float MotionBlurSettings::Shutter() const
{
    return std::clamp(shutterAngle, 0.0f, 360.0f) / 360.0f * std::clamp(amount, 0.0f, 1.0f);
}

float PostProcessVolume::WeightAt(const glm::vec3& point) const
{
    if (!IsActiveAndEnabled() || IsDestroyed())
        return 0.0f;
    const float w = std::clamp(weight, 0.0f, 1.0f);
    if (isGlobal)
        return w;
    // Distance to the box in world units: measured along the box's own axes, scaled with its object.
    const Transform& t = GetTransform();
    const glm::vec3 half = glm::abs(size * t.LossyScale()) * 0.5f;
    const glm::vec3 local = glm::inverse(t.Rotation()) * (point - t.TransformPoint(center));
    const float distance = glm::length(glm::max(glm::abs(local) - half, glm::vec3(0.0f)));
    if (distance <= 0.0f)
        return w;
    if (blendDistance <= 0.0f)
        return 0.0f;
    return w * std::max(0.0f, 1.0f - distance / blendDistance);
}

MotionBlurSettings PostProcessVolume::MotionBlurAt(const glm::vec3& point,
                                                   const std::vector<PostProcessVolume*>& volumes)
{
    // Lowest priority first; of equal ones the first in scene order goes last, so it has the final say.
    std::vector<PostProcessVolume*> order(volumes.rbegin(), volumes.rend());
    std::stable_sort(order.begin(), order.end(), [](const PostProcessVolume* a, const PostProcessVolume* b) {
        return a->priority < b->priority;
    });

    MotionBlurSettings s;
    s.sampleCount = MotionBlur::defaultSampleCount;
    for (const PostProcessVolume* v : order)
    {
        const float t = v->WeightAt(point);
        if (t <= 0.0f)
            continue;
        const MotionBlur& blur = v->motionBlur;
        // While nothing below shows the blur, there is nothing to blend its settings from: a volume that
        // switches it on brings its own settings whole and fades in through the amount alone.
        const bool fromNothing = s.amount <= 0.0f;
        const float mix = fromNothing ? 1.0f : t;
        if (blur.shutterAngle.overrideState)
            s.shutterAngle += (blur.shutterAngle.value - s.shutterAngle) * mix;
        if (blur.sampleCount.overrideState)
        {
            const int taps =
                blur.sampleCount.value > 0 ? blur.sampleCount.value : MotionBlur::defaultSampleCount;
            s.sampleCount = static_cast<int>(std::lround(s.sampleCount + (taps - s.sampleCount) * mix));
        }
        if (blur.enabled.overrideState)
            s.amount += ((blur.enabled.value ? 1.0f : 0.0f) - s.amount) * t;
    }
    s.sampleCount = std::max(1, s.sampleCount);
    return s;
}

MotionBlurSettings PostProcessVolume::MotionBlurAt(const glm::vec3& point)
{
    if (!Engine::HasCurrent())
        return {};
    return MotionBlurAt(point, Engine::Current().scene.FindObjectsOfType<PostProcessVolume>());
}

} // namespace engine
