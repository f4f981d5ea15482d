/*
 * Looks up the text and fills it once at start, so a later level change leaves this caption as it
 * is.
 */
#include "game/shell/LevelText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/SA.h"

namespace StandardAssets {

void LevelText::OnStart()
{
    text = Object().Get<engine::Text>();
    SetLevelText();
}

void LevelText::SetLevelText()
{
    if (engine::Text* t = text.Get())
        t->text = SA::GetLevelText();
}

} // namespace StandardAssets
