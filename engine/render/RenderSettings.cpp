/*
 * Feeds the ambient colour channel by channel, the ambient mode as an integer and the fog switch
 * to the state hash.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/StateHasher.h"

namespace engine {

void RenderSettings::HashState(StateHasher& hash) const
{
    hash.Add(ambientLight.r);
    hash.Add(ambientLight.g);
    hash.Add(ambientLight.b);
    hash.Add(ambientLight.a);
    hash.Add(static_cast<int>(ambientMode));
    hash.Add(fog);
}

} // namespace engine
