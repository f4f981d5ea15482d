/*
 * Asks the StaticObjects on the same object to open the menu; without one, nothing opens.
 */
#include "game/shell/GameSceneInit.h"

#include "engine/scene/SceneObject.h"
#include "game/shell/StaticObjects.h"

namespace StandardAssets {

void GameSceneInit::OnStart()
{
    if (StaticObjects* screens = Object().Get<StaticObjects>())
        screens->OpenMenu();
}

} // namespace StandardAssets
