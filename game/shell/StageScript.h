#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <vector>

namespace StandardAssets {

class StagePointScript;

/// The row of stage points of a level, made from the edition's template and switched on one by one.
class StageScript : public engine::Component
{
public:
    inline static StageScript* scr = nullptr;                     // this scene's instance
    engine::Template stagePoint;                                  // the template in use
    engine::Template stagePointT;                                 // tavrol
    engine::Template stagePointQ;                                 // quimsel
    engine::Template stagePointA;                                 // ardune
    engine::Template stagePointP;                                 // pelsker
    std::vector<engine::Ref<StagePointScript>> stagePointScripts; // points made so far, in order
    int32_t currentStage = 0;                                     // points switched on so far

    /// Adds `stages` points behind those made earlier and lets the popup list bring them in.
    void Initialize(int32_t stages);
    void ActivateNextStage();

protected:
    void OnCreate() override;
    void OnDestroy() override
    {
        if (scr == this)
            scr = nullptr;
    }

private:
    void SetDesign();
    engine::Transform* parent = nullptr; // own transform: where the points go
};

} // namespace StandardAssets
