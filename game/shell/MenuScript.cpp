/*
 * Each time the menu is enabled, EditionSwitch::Show gets the configured edition and the four
 * variants in two orders.
 */
#include "game/shell/MenuScript.h"

#include "game/config/Config.h"
#include "game/shell/EditionSwitch.h"

namespace StandardAssets {

void MenuScript::OnEnable()
{
    EditionSwitch::Show(Config::DesignSettings::version, {quimsel, ardune, tavrol, pelsker},
                        {tavrol, quimsel, ardune, pelsker});
}

} // namespace StandardAssets
