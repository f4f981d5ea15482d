#pragma once

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

/// The small interpolation helpers game code steps its values with, each frame or each physics step.
namespace engine::Mathf {

/// `current` moved towards `target` by at most `maxDelta`, never past it.
inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

/// `current` moved along the straight line towards `target` by at most `maxDistance`, never past it.
inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance)
{
    const glm::vec3 rest = target - current;
    const float distance = glm::length(rest);
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + rest / distance * maxDistance;
}

inline float Clamp01(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

/// Linear interpolation with `t` clamped to 0..1.
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t)
{
    return a + (b - a) * Clamp01(t);
}

/// Normalised linear interpolation of rotations along the shorter way round, `t` clamped to 0..1.
inline glm::quat Lerp(const glm::quat& a, glm::quat b, float t)
{
    t = Clamp01(t);
    if (glm::dot(a, b) < 0.0f)
        b = -b; // q and -q are the same rotation: take the nearer one
    const glm::quat mixed(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                          a.z + (b.z - a.z) * t);
    const float len = glm::length(mixed);
    return len > 0.0f ? mixed / len : b;
}

/// The rotation about the vertical axis only that turns +z towards `direction` seen from above; the
/// identity when `direction` has no horizontal part.
inline glm::quat LookRotationYaw(const glm::vec3& direction)
{
    if (direction.x * direction.x + direction.z * direction.z <= 1e-12f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float yaw = std::atan2(direction.x, direction.z);
    return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

} // namespace engine::Mathf
