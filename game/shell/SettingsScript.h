#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace StandardAssets {

class ButtonScript;

/// The settings screen: shows the edition's panel, switches sound and haptics and opens the privacy policy.
class SettingsScript : public engine::Component
{
public:
    /// One edition's settings panel and its two option buttons.
    struct Version
    {
        engine::Ref<engine::SceneObject> settings;
        engine::Ref<ButtonScript> soundButton;
        engine::Ref<ButtonScript> hapticButton;
    };

    /// The option index the settings buttons pass.
    enum class Option : int32_t
    {
        Sound = 0,
        Haptic = 1,
        PrivacyPolicy = 2,
    };

    Version tavrol;
    Version ardune;
    Version quimsel;
    Version pelsker;

    /// The settings buttons' action: toggles an option or opens the policy, then saves and redraws.
    void ChangeOption(int32_t optionIndex);

protected:
    void OnEnable() override;

private:
    void RefreshButtons();
    const Version* Configured() const;
};

} // namespace StandardAssets
