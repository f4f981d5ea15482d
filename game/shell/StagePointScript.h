#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace StandardAssets {

/// One stage point: its shape from the design (round or diagonal) and its on or off look.
class StagePointScript : public engine::Component
{
public:
    engine::Ref<engine::SceneObject> stageON;  // look of a reached stage
    engine::Ref<engine::SceneObject> stageOFF; // look of a stage still ahead

    void ChangeStagePoint(bool turnOn);

protected:
    void OnCreate() override { SetDesign(); }

private:
    void SetDesign();
    void Init() { SetDesign(); }
};

} // namespace StandardAssets
