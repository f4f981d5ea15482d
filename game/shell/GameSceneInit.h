#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// Opens the menu before the game scene's first frame.
class GameSceneInit : public engine::Component
{
protected:
    void OnStart() override;
};

} // namespace StandardAssets
