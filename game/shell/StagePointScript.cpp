/*
 * Shapes a stage point once, on creation, from the configured design, and later swaps its on and
 * off looks when a stage is reached.
 */
#include "game/shell/StagePointScript.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RoundedImage.h"
#include "game/config/Config.h"

#include <vector>

namespace StandardAssets {

// Gathers the rounded images on this object and its direct children; deeper ones keep their
// radius. The rotation goes on the point itself, so the children turn with it.
void StagePointScript::SetDesign()
{
    std::vector<engine::RoundedImage*> shapes;
    if (auto* own = Object().Get<engine::RoundedImage>())
        shapes.push_back(own);
    for (engine::Transform* child : GetTransform().Children())
        if (auto* img = child->Object().Get<engine::RoundedImage>())
            shapes.push_back(img);

    switch (Config::DesignSettings::stagePointDesign)
    {
    case StagePointDesign::round:
        for (engine::RoundedImage* img : shapes)
            img->SetRadius(1000.0f); // fully round whatever the size
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        break;
    case StagePointDesign::diagonal:
        for (engine::RoundedImage* img : shapes)
            img->SetRadius(0.0f);
        GetTransform().SetLocalEulerAngles({33.75f, 11.25f, 0.0f});
        break;
    }
}

// Leaves the point active even if it was inactive before, as StageScript creates it. A look whose
// reference is empty is skipped.
void StagePointScript::ChangeStagePoint(bool turnOn)
{
    // Off and on again, so the point's popup plays once more.
    Object().SetActive(false);
    Object().SetActive(true);
    if (engine::SceneObject* on = stageON.Get())
        on->SetActive(turnOn);
    if (engine::SceneObject* off = stageOFF.Get())
        off->SetActive(!turnOn);
}

} // namespace StandardAssets
