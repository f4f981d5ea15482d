#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/AppServices.h"

namespace engine {

/// Device services that do nothing but record what was asked, for tests and --headless runs.
class HeadlessServices : public AppServices
{
public:
    struct Haptic
    {
        HapticKind kind;
        int64_t frame; ///< frame count when it was asked
    };
    enum class AlertButton
    {
        Positive,
        Neutral,
    };

    // Settable identity.
    std::string dataPath; ///< the data folder; empty: none, nothing is read or saved (never the working one)
    std::string version = "0.0.0";
    RuntimePlatform platform = RuntimePlatform::Other;
    int systemMemoryMB = 8192;

    // What was asked.
    std::vector<Haptic> haptics;
    std::vector<std::string> urlsOpened;
    std::vector<AlertDef> alertsShown; ///< every dialog ever shown, in order
    int vibrations = 0;
    int64_t frame = 0; ///< set by the headless platform each frame

    /// Answers the oldest dialog still standing; its action runs at the start of the next frame.
    /// Returns false when no dialog stands.
    bool Answer(AlertButton button);
    int OpenAlerts() const { return static_cast<int>(open.size()); }

    std::string PersistentDataPath() const override { return dataPath; }
    std::string Version() const override { return version; }
    void OpenURL(const std::string& url) override { urlsOpened.push_back(url); }
    RuntimePlatform Platform() const override { return platform; }
    int SystemMemoryMB() const override { return systemMemoryMB; }
    void Vibrate() override { ++vibrations; }
    void PlayHaptic(HapticKind kind) override { haptics.push_back({kind, frame}); }
    void ShowAlert(AlertDef alert) override;
    void DeliverAnswers() override;

private:
    std::deque<AlertDef> open;
    std::vector<std::function<void()>> answered;
};

} // namespace engine
