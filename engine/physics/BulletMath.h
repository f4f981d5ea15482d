/*
 * Converts vectors, quaternions and poses between glm and Bullet component by component, with no
 * change of units or axes.
 */
#pragma once

// Conversions between the engine's glm types and Bullet's. Physics sources only.

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline btVector3 ToBullet(const glm::vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline btQuaternion ToBullet(const glm::quat& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation)
{
    // glm::normalize turns a zero-length quaternion into the identity, so it yields no rotation.
    return btTransform(ToBullet(glm::normalize(rotation)), ToBullet(position));
}

inline glm::vec3 ToGlm(const btVector3& v)
{
    return glm::vec3(v.x(), v.y(), v.z());
}

inline glm::quat ToGlm(const btQuaternion& q)
{
    // glm's constructor takes w first, Bullet's takes it last.
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace engine
