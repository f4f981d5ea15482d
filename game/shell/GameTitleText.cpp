/*
 * Copies the configured title into the object's text on each enable; without a text component
 * nothing happens.
 */
#include "game/shell/GameTitleText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"

namespace StandardAssets {

void GameTitleText::OnEnable()
{
    if (engine::Text* t = Object().Get<engine::Text>())
        t->text = Config::Settings::gameTitle;
}

} // namespace StandardAssets
