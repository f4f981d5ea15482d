#pragma once

#include "engine/scene/Component.h"
#include "game/config/Enums.h"

namespace StandardAssets {

/// Marks a variant under a button's scaling object: shown only under its colour design.
class ButtonChild : public engine::Component
{
public:
    UIColorDesign uiColorDesign = UIColorDesign::mono;

    ButtonChild() = default;
    explicit ButtonChild(UIColorDesign design) : uiColorDesign(design) {}
};

} // namespace StandardAssets
