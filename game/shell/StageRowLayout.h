#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

/// Lines the stage points up in a centred row. The points are made at run time, so the row is laid out
/// after every frame's updates rather than once.
class StageRowLayout : public engine::Component
{
public:
    float spacing = 70.0f; // reference units from one point's centre to the next

    void Arrange();

protected:
    void OnLateUpdate() override { Arrange(); }
};

} // namespace StandardAssets
