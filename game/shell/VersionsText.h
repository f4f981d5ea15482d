#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// Shows "VERSION " and the build's version string in the text on its object.
class VersionsText : public engine::Component
{
protected:
    void OnEnable() override;
};

} // namespace StandardAssets
