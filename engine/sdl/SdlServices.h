#pragma once

#include <string>

#include "engine/core/AppServices.h"
#include "engine/device/AlertQueue.h"

typedef struct _SDL_Haptic SDL_Haptic;

namespace engine {

/// Device services of the window back end, from SDL: the data folder it is given, platform, memory, browser,
/// haptic rumble where a device has one. Alert dialogs are drawn in the game as a modal panel
/// (AlertPanel); this class keeps the standing ones and runs the chosen actions at the start of a frame.
class SdlServices : public AppServices
{
public:
    using Button = AlertQueue::Button;

    /// `dataDir`: the folder the app chose for the save file; empty: none, and nothing is saved. (SDL's
    /// own preference folder is not asked: it takes a relative XDG_DATA_HOME as a folder under the
    /// working directory.)
    explicit SdlServices(std::string dataDir);
    ~SdlServices() override;
    SdlServices(const SdlServices&) = delete;
    SdlServices& operator=(const SdlServices&) = delete;

    std::string PersistentDataPath() const override { return dataPath; }
    std::string Version() const override;
    void OpenURL(const std::string& url) override;
    RuntimePlatform Platform() const override;
    int SystemMemoryMB() const override;
    void Vibrate() override;
    void PlayHaptic(HapticKind kind) override;
    void ShowAlert(AlertDef alert) override { alerts.Show(std::move(alert)); }
    void DeliverAnswers() override { alerts.DeliverAnswers(); }

    /// The dialog on top (the oldest still standing), or nullptr.
    const AlertDef* StandingAlert() const { return alerts.Standing(); }
    /// Answers the dialog on top; its action runs at the next DeliverAnswers().
    void Answer(Button button) { alerts.Answer(button); }

private:
    void Rumble(float strength, unsigned int milliseconds);

    std::string dataPath;
    AlertQueue alerts;
    SDL_Haptic* haptic = nullptr;
    bool hapticTried = false;
};

} // namespace engine
