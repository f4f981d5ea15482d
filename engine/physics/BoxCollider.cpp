/*
 * Describes the box to physics by its current size, without scale or `center`.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::Shape() const
{
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.size = size;
    return s;
}

} // namespace engine
