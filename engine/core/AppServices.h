#pragma once

#include <functional>
#include <string>

namespace engine {

enum class RuntimePlatform
{
    Android,
    IPhone,
    Other,
};

enum class HapticKind
{
    LightImpact,
    MediumImpact,
    Failure,
};

/// A two-button alert dialog. The chosen button's action runs on the main thread, at the start of a frame.
struct AlertDef
{
    std::string title;
    std::string message;
    std::string positiveLabel;
    std::string neutralLabel;
    std::function<void()> onPositive;
    std::function<void()> onNeutral;
};

/// What the game asks of the device. Each back end implements it; the headless one records every request.
class AppServices
{
public:
    virtual ~AppServices() = default;

    /// Folder for the save file, without a trailing separator.
    virtual std::string PersistentDataPath() const = 0;
    virtual std::string Version() const = 0;
    /// Opens a web address in the platform's browser (no shell involved).
    virtual void OpenURL(const std::string& url) = 0;
    virtual RuntimePlatform Platform() const = 0;
    virtual int SystemMemoryMB() const = 0;
    /// The device's default vibration.
    virtual void Vibrate() = 0;
    /// A haptic pulse of the given kind from the haptic feedback package.
    virtual void PlayHaptic(HapticKind kind) = 0;
    /// Shows the dialog; its answer arrives through DeliverAnswers().
    virtual void ShowAlert(AlertDef alert) = 0;
    /// Runs the actions of dialogs answered since the last call (frame phase 1, main thread).
    virtual void DeliverAnswers() {}
};

} // namespace engine
