/*
 * Turns the chosen shadow resolution into a texel count and feeds part of the quality settings to
 * the state hash.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/StateHasher.h"

namespace engine {

int QualitySettings::ShadowMapSize() const
{
    switch (shadowResolution)
    {
    case ShadowResolution::Low:
        return 512;
    case ShadowResolution::Medium:
        return 1024;
    case ShadowResolution::High:
        return 2048;
    case ShadowResolution::VeryHigh:
        return 4096;
    }
    // Reached only when the field holds a value outside the enum, for example from a cast; it then
    // counts as Medium.
    return 1024;
}

void QualitySettings::HashState(StateHasher& hash) const
{
    hash.Add(vSyncCount);
    hash.Add(targetFrameRate);
    hash.Add(antiAliasing);
    hash.Add(static_cast<int>(shadows));
    hash.Add(static_cast<int>(shadowResolution));
    hash.Add(shadowDistance);
}

} // namespace engine
