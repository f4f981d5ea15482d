/*
 * Copies the capsule's current fields into a ColliderShape; box and mesh members keep their
 * defaults.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ColliderShape CapsuleCollider::Shape() const
{
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

} // namespace engine
