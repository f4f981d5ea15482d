#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// On a screen that only waits for a tap (the menu, the settings): while it is up and no fade runs, it
/// tells the window each frame that the picture may be drawn less often while nobody touches the screen.
/// The game itself runs every frame as before; only a slow renderer draws the waiting menu less often.
class WaitingScreen : public engine::Component
{
protected:
    void OnLateUpdate() override; // after every update, so a fade that ended this frame counts
};

} // namespace StandardAssets
