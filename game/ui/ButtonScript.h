#pragma once

#include "engine/scene/Component.h"
#include "game/ui/Button.h"

namespace StandardAssets {

/// Owns a Button and builds it when created.
class ButtonScript : public engine::Component
{
public:
    Button button;

    /// Builds the button again (after its colour or caption changed, say).
    void Init() { button.Init(*this); }

protected:
    void OnCreate() override { Init(); }
};

} // namespace StandardAssets
