#include "game/ui/LevelBarDesign.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/ui/SetColor.h"

namespace StandardAssets {

void LevelBarDesign::Init()
{
    for (engine::SceneObject* variant : {round.Get(), bar.Get(), without.Get()})
        if (variant)
            variant->SetActive(false);
    engine::SceneObject* shown = nullptr;
    switch (Config::DesignSettings::uiEndPanelDesign)
    {
    case UIEndPanelDesign::round:
        shown = round.Get();
        break;
    case UIEndPanelDesign::bar:
        shown = bar.Get();
        break;
    case UIEndPanelDesign::without:
        shown = without.Get();
        break;
    }
    if (shown)
        shown->SetActive(true);
    CheckOutcome();
}

void LevelBarDesign::CheckOutcome()
{
    using EndPanel = Config::GameSettings::EndPanel;
    switch (endOutcome)
    {
    case EndOutcome::Win:
        SetText(EndPanel::levelName + " " + EndPanel::endBarTextWin);
        SetColors(EndPanel::levelEndBarColorWin);
        break;
    case EndOutcome::Lose:
        SetText(EndPanel::levelName + " " + EndPanel::endBarTextLose);
        SetColors(EndPanel::levelEndBarColorLose);
        break;
    case EndOutcome::Bonus:
        // The bonus caption ends with the lose text: "BONUS LEVEL FAILED" with the default texts.
        SetText(EndPanel::endBarTextBonus + " " + EndPanel::levelName + " " + EndPanel::endBarTextLose);
        SetColors(EndPanel::levelEndBarColorBonus);
        break;
    }
}

void LevelBarDesign::SetText(const std::string& caption)
{
    for (const engine::Ref<engine::Text>& ref : endBarText)
        if (engine::Text* t = ref.Get())
            t->text = caption;
}

void LevelBarDesign::SetColors(UIColors uiColor)
{
    // The painters already applied their own colour when they were created; repaint at once, or the
    // outcome's colour would never show.
    for (SetColor* painter : Object().GetAllInChildren<SetColor>())
    {
        painter->color = uiColor;
        painter->SetColors();
    }
}

} // namespace StandardAssets
