#include "game/shell/StartCondition.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/shell/EditionSwitch.h"

namespace StandardAssets {

void StartCondition::OnStart()
{
    if (engine::Text* t = text.Get())
        t->text = Config::GameSettings::startCondition;
    const Version version = Config::DesignSettings::version;
    // An edition without an index still gets its wording, but the prompt's and plate's visibility
    // stays as the scene set it.
    if (EditionSwitch::IndexOf(version) < 0)
        return;
    Object().SetActive(true);
    if (engine::Text* t = text.Get())
        t->SetEnabled(true);
    if (engine::Image* plate = image.Get())
        plate->SetEnabled(version == Version::tavrol);
}

} // namespace StandardAssets
