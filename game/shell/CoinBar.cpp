/*
 * Sets its object's active state from coinOn each time it is enabled.
 */
#include "game/shell/CoinBar.h"

#include "engine/scene/SceneObject.h"
#include "game/shell/Config.h"

namespace StandardAssets {

void CoinBar::OnEnable()
{
    Object().SetActive(Config::GameSettings::coinOn);
}

} // namespace StandardAssets
