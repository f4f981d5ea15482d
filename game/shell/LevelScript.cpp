/*
 * On each enable, hands the configured edition and two differently ordered lists of its four
 * references to EditionSwitch::Show.
 */
#include "game/shell/LevelScript.h"

#include "game/config/Config.h"
#include "game/shell/EditionSwitch.h"

namespace StandardAssets {

void LevelScript::OnEnable()
{
    EditionSwitch::Show(Config::DesignSettings::version, {quimsel, ardune, tavrol, pelsker},
                        {tavrol, quimsel, ardune, pelsker});
}

} // namespace StandardAssets
