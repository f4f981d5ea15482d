/*
 * Keeps one edition's settings panel in step with the flags in Values. Enabling the screen shows
 * the configured panel and paints its buttons; a press goes through ChangeOption, which flips a
 * flag, saves and paints again. The buttons hold no state of their own, so Values must change
 * before RefreshButtons runs.
 */
#include "game/shell/SettingsScript.h"

#include "game/config/Config.h"
#include "game/shell/EditionSwitch.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "game/ui/ButtonScript.h"

namespace StandardAssets {

// Points into this component's own members; null for a version outside the four, and
// RefreshButtons then paints nothing.
const SettingsScript::Version* SettingsScript::Configured() const
{
    switch (Config::DesignSettings::version)
    {
    case StandardAssets::Version::tavrol:
        return &tavrol;
    case StandardAssets::Version::quimsel:
        return &quimsel;
    case StandardAssets::Version::ardune:
        return &ardune;
    case StandardAssets::Version::pelsker:
        return &pelsker;
    }
    return nullptr;
}

void SettingsScript::OnEnable()
{
    EditionSwitch::Show(Config::DesignSettings::version,
                        {quimsel.settings, tavrol.settings, ardune.settings, pelsker.settings},
                        {tavrol.settings, quimsel.settings, ardune.settings, pelsker.settings});
    RefreshButtons();
}

void SettingsScript::RefreshButtons()
{
    const Version* v = Configured();
    if (!v)
        return;
    // Only tavrol shows ON or OFF; elsewhere the caption stays untouched and colour alone tells
    // the state.
    const bool withCaption = Config::DesignSettings::version == StandardAssets::Version::tavrol;
    auto refresh = [withCaption](const engine::Ref<ButtonScript>& ref, bool on) {
        ButtonScript* script = ref.Get();
        if (!script)
            return;
        script->button.uiColor = on ? UIColors::green : UIColors::red;
        if (withCaption)
            script->button.text = on ? "ON" : "OFF";
        script->Init();
    };
    refresh(v->soundButton, Values::soundOn);
    refresh(v->hapticButton, Values::hapticOn);
}

// With hapticOn true, index 1 makes it false, saves and paints red. An unlisted index such as 3
// flips nothing but still saves.
void SettingsScript::ChangeOption(int32_t optionIndex)
{
    switch (static_cast<Option>(optionIndex))
    {
    case Option::PrivacyPolicy:
        SA::Hide::OpenPrivacyPolicy();
        break;
    case Option::Haptic:
        Values::hapticOn = !Values::hapticOn;
        break;
    case Option::Sound:
        Values::soundOn = !Values::soundOn;
        break;
    }
    SA::Hide::Save();
    RefreshButtons();
}

} // namespace StandardAssets
