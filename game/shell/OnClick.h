#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// The tap handler: a press outside every interface element starts the level (once per scene: after the
/// level's end the panel's buttons go on).
class OnClick : public engine::Component
{
public:
    /// Whether the pointer is over an element that catches presses (the covering fade image included).
    static bool IsPointerOverUIElement();

protected:
    void OnUpdate() override;
};

} // namespace StandardAssets
