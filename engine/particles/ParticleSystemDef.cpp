/*
 * Picks a value from a range; equal ends return it without drawing from `random`.
 */
#include "engine/particles/ParticleSystemDef.h"

#include "engine/core/Random.h"

namespace engine {

float FloatRange::Pick(Random& random) const
{
    return min == max ? min : random.Range(min, max);
}

} // namespace engine
