#include "game/shell/WaitingScreen.h"

#include "engine/scene/Engine.h"
#include "game/shell/Fade.h"

namespace StandardAssets {

void WaitingScreen::OnLateUpdate()
{
    // A fade is a movement the player follows: drawn at the full rate.
    if (Fade::scr != nullptr && Fade::scr->animate)
        return;
    GetEngine().screen.waitingForTap = true;
}

} // namespace StandardAssets
