#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/config/Enums.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace StandardAssets {

/// The end-of-level bar: shows the variant of the configured end-panel design, writes the outcome's
/// caption and paints the bar in the outcome's colour, before the first frame.
class LevelBarDesign : public engine::Component
{
public:
    EndOutcome endOutcome = EndOutcome::Win;
    engine::Ref<engine::SceneObject> round;
    engine::Ref<engine::SceneObject> bar;
    engine::Ref<engine::SceneObject> without;
    std::vector<engine::Ref<engine::Text>> endBarText;

    void Init();
    void CheckOutcome();

protected:
    void OnStart() override { Init(); }

private:
    void SetText(const std::string& caption);
    void SetColors(UIColors uiColor);
};

} // namespace StandardAssets
