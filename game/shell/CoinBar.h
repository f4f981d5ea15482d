#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// A coin display that shows itself only when coins are configured.
class CoinBar : public engine::Component
{
protected:
    void OnEnable() override;
};

} // namespace StandardAssets
