/*
 * Builds the row of stage points from the edition's template and lights them one at a time.
 * OnCreate must run first, since it picks the template and sets the parent that Initialize uses.
 * Initialize fills stagePointScripts in row order, and ActivateNextStage walks it with
 * currentStage, the index of the next point to light.
 */
#include "game/shell/StageScript.h"

#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "game/config/Config.h"
#include "game/shell/StagePointScript.h"
#include "game/ui/AnimationPopupList.h"

namespace StandardAssets {

void StageScript::OnCreate()
{
    scr = this;
    SetDesign();
    parent = &GetTransform();
    currentStage = 0;
    stagePointScripts.clear();
}

void StageScript::SetDesign()
{
    switch (Config::DesignSettings::version)
    {
    case Version::quimsel:
        stagePoint = stagePointQ;
        break;
    case Version::ardune:
        stagePoint = stagePointA;
        break;
    case Version::pelsker:
        stagePoint = stagePointP;
        break;
    // Tavrol lands here too, as does a version value without a case.
    default:
        stagePoint = stagePointT;
        break;
    }
}

void StageScript::Initialize(int32_t stages)
{
    AnimationPopupList* popups = Object().Get<AnimationPopupList>();
    if (!popups)
    {
        engine::Log::Warning("StageScript", "no popup list on " + Object().name);
        return;
    }
    if (stages > 0 && !stagePoint) // no points asked for: no template needed
    {
        engine::Log::Warning("StageScript", "no stage point template for this edition");
        return;
    }
    popups->parentList.childList.clear();
    engine::Scene& scene = GetEngine().scene;
    for (int32_t i = 0; i < stages; ++i)
    {
        popups->parentList.childList.emplace_back();
        engine::SceneObject& copy = scene.Instantiate(stagePoint, &parent->Object());
        // The popup entry already exists, so a childless copy leaves an empty one and adds no
        // script.
        if (copy.transform.ChildCount() == 0)
            continue;
        engine::SceneObject& point = copy.transform.GetChild(0).Object();
        popups->parentList.childList.back().childElement.push_back(point);
        if (StagePointScript* script = point.Get<StagePointScript>())
            stagePointScripts.push_back(*script);
        // Points are switched off before the popup list is initialised below.
        point.SetActive(false);
    }
    popups->Init();
}

// With three points, calls light indexes 0, 1 and 2; a fourth finds currentStage at 3, warns and
// changes nothing.
void StageScript::ActivateNextStage()
{
    if (currentStage >= static_cast<int32_t>(stagePointScripts.size()))
    {
        engine::Log::Warning("StageScript", "Nächste Stage aktivieren nicht möglich ");
        return;
    }
    engine::Ref<StagePointScript> point = stagePointScripts[static_cast<size_t>(currentStage)];
    // Advances before the reference is checked, so a point that no longer exists still uses up its
    // turn.
    currentStage += 1;
    if (StagePointScript* p = point.Get())
        p->ChangeStagePoint(true);
}

} // namespace StandardAssets
