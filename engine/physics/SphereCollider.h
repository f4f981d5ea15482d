#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// Everything needed to add a sphere collider. The defaults make a solid ball of 1 m diameter.
struct SphereColliderDef
{
    float radius = 0.5f;    ///< object's local units; scaled by the largest axis scale
    glm::vec3 center{0.0f}; ///< local offset of the sphere's middle
    bool isTrigger = false;
};

/// A sphere; under a non-uniform scale it stays round, sized by the largest axis.
class SphereCollider : public Collider
{
public:
    explicit SphereCollider(SphereColliderDef def = {})
        : Collider(def.isTrigger, def.center), radius(def.radius)
    {
    }

    float radius; ///< read at every step

    ColliderShape Shape() const override;
};

} // namespace engine
