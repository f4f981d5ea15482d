#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// Shows the game's title in the text on its object.
class GameTitleText : public engine::Component
{
protected:
    void OnEnable() override;
};

} // namespace StandardAssets
