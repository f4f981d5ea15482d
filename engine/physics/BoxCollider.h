#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// Everything needed to add a box collider. The defaults make a solid 1 m cube around the object.
struct BoxColliderDef
{
    glm::vec3 size{1.0f};   ///< full edge lengths, object's local units
    glm::vec3 center{0.0f}; ///< local offset of the box's middle
    bool isTrigger = false;
};

/// A box, aligned with its object's axes and scaled with it.
class BoxCollider : public Collider
{
public:
    explicit BoxCollider(BoxColliderDef def = {}) : Collider(def.isTrigger, def.center), size(def.size) {}

    glm::vec3 size; ///< full edge lengths; read at every step

    ColliderShape Shape() const override;
};

} // namespace engine
