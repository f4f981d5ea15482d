#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// Rounds a bar's ends to the configured shape: half its height for round, a quarter for rounded and an
/// eighth for edge. Applied before the first frame.
class BarDesign : public engine::Component
{
public:
    void SetCorner();
    void Init() { SetCorner(); }

protected:
    void OnStart() override { SetCorner(); }
};

} // namespace StandardAssets
