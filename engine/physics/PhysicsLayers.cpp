/*
 * Stores which layers meet as one bit per pair in a symmetric matrix, so a write touches two
 * mirrored bits and a query reads just one.
 */
#include "engine/physics/PhysicsLayers.h"

#include <string>

#include "engine/core/Assert.h"

namespace engine {
namespace {
void CheckLayer(int layer)
{
    ENGINE_ASSERT(layer >= 0 && layer < PhysicsLayers::count,
                  "physics layers are 0 to 31, got " + std::to_string(layer));
}
} // namespace

PhysicsLayers::PhysicsLayers()
{
    Reset();
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore)
{
    CheckLayer(a);
    CheckLayer(b);
    if (ignore)
    {
        // For a = 2 and b = 5 this clears bit 5 of rows[2] and bit 2 of rows[5].
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    }
    else
    {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    }
}

bool PhysicsLayers::Collide(int a, int b) const
{
    CheckLayer(a);
    CheckLayer(b);
    return (rows[a] >> b) & 1u;
}

void PhysicsLayers::Reset()
{
    rows.fill(0xffffffffu);
}

} // namespace engine
