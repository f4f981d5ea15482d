#pragma once

#include <string>

#include "engine/core/AppServices.h"
#include "engine/device/AlertQueue.h"

namespace engine {

/// Device services of the browser back end: the save folder kept in the page's storage, the
/// browser's identity, memory and vibration, new tabs for web addresses. Alert dialogs are drawn in the
/// game (AlertPanel), as on the desktop; the chosen actions run at the start of a frame.
class WebServices : public AppServices
{
public:
    using Button = AlertQueue::Button;

    /// `dataPath`: the folder that the page fills from its storage at start (WebStorage.js).
    explicit WebServices(std::string dataPath);

    std::string PersistentDataPath() const override { return dataPath; }
    std::string Version() const override;
    /// A new tab; the browser allows it because the game opens it right after the player's tap.
    void OpenURL(const std::string& url) override;
    RuntimePlatform Platform() const override;
    int SystemMemoryMB() const override;
    /// navigator.vibrate where the browser has it and allows it (after the first touch); nothing elsewhere.
    void Vibrate() override;
    void PlayHaptic(HapticKind kind) override;
    void ShowAlert(AlertDef alert) override { alerts.Show(std::move(alert)); }
    void DeliverAnswers() override { alerts.DeliverAnswers(); }

    const AlertDef* StandingAlert() const { return alerts.Standing(); }
    void Answer(Button button) { alerts.Answer(button); }

    /// Milliseconds of each pulse, by kind (short: a tap, a knock, a buzz).
    static int PulseMilliseconds(HapticKind kind);

private:
    std::string dataPath;
    AlertQueue alerts;
};

} // namespace engine
