/*
 * Switches its own object on or off by the coin setting when enabled.
 */
#include "game/shell/CoinBar.h"

#include "engine/scene/SceneObject.h"
#include "game/config/Config.h"

namespace StandardAssets {

void CoinBar::OnEnable()
{
    Object().SetActive(Config::GameSettings::coinOn);
}

} // namespace StandardAssets
