#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// Everything needed to add a capsule collider. The defaults make an upright 2 m capsule, 1 m thick.
struct CapsuleColliderDef
{
    float radius = 0.5f;    ///< object's local units
    float height = 2.0f;    ///< end to end, caps included; below 2 x radius it is a ball
    int direction = 1;      ///< the long axis: 0 x, 1 y, 2 z (object's local axes)
    glm::vec3 center{0.0f}; ///< local offset of the capsule's middle
    bool isTrigger = false;
};

/// A capsule (a cylinder with round caps) along one of its object's axes.
class CapsuleCollider : public Collider
{
public:
    explicit CapsuleCollider(CapsuleColliderDef def = {})
        : Collider(def.isTrigger, def.center), radius(def.radius), height(def.height),
          direction(def.direction)
    {
    }

    float radius; ///< read at every step
    float height;
    int direction; ///< 0 x, 1 y, 2 z; asserts at the next step otherwise

    ColliderShape Shape() const override;
};

} // namespace engine
