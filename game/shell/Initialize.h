#pragma once

#include "engine/scene/Component.h"

namespace StandardAssets {

void ResetProcessStatics(); // game/shell/ResetProcessStatics.h

/// Start-up. The first one created in scene 0 takes over for the whole process: it survives scene loads,
/// loads the save file, checks haptics, shows the privacy dialog when configured, saves, applies the light
/// and quality settings, and from then on runs the haptic throttle.
class Initialize : public engine::Component
{
public:
    enum class Quality
    {
        High,
        Low,
    };

    inline static bool hapticReady = true; // a haptic pulse may play now
    float hapticTime = 0.0f;               // s, unscaled, since the last pulse while not ready

    /// Low on an Android device with less memory than Config::QualitySettings::systemMemorySize, else High.
    static Quality GetQuality();
    static void SetQualitySettings();
    static void SetLightSettings();
    /// A start-up component has taken over in this process (and so has loaded the save file).
    static bool TookOver() { return scriptExists; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override
    {
        CheckHaptic();
        ApplySoundSwitch();
    }

private:
    friend void ResetProcessStatics();
    inline static bool scriptExists = false; // a start-up component took over in this process

    void OnceOnlyWork();
    void CheckHaptic();
    static void ApplySoundSwitch(); // the sound option gates every sound
};

} // namespace StandardAssets
