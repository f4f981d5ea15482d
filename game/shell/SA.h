#pragma once

#include "engine/core/AppServices.h"
#include "engine/core/Color.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace StandardAssets {

/// The level flow: start a level, end it, count and save won levels, reload the scene through the fade.
/// All static. It keeps no state of its own beyond SA::Hide::isGame; the rest lives in Values and in the
/// components that register themselves (GameScript::scr, Fade::scr, StageScript::scr, LevelFillBar::fillBar).
class SA final
{
public:
    SA() = delete;

    enum class EventType : int32_t
    {
        LevelFinish,
        FirstTimeStart,
    };

    static void StartGame();
    /// Ends the running level; meant once per level, after StartGame.
    static void End(bool levelWin, float delay);
    /// Fades to opaque, then loads `scene` (-1: the active scene) or, when `action` is given, runs only it.
    static void LoadScene(int scene = -1, std::function<void()> action = {});
    static void AddLevel();
    static int32_t GetLevel();
    static std::string GetLevelText();
    static bool IsGame();
    static bool IsGame(bool ready);
    static bool isPlayMode();
    /// Screen factor of the road drawing: 720 / width × height / 1280 on screens narrower than 0.6, else 1.
    static float CameraScale();
    static void SetFill(float fill);
    static void Stages(int stagesCount);
    static void ActivateNextStage();
    static void SendEvents(EventType eventType, int level);
    /// A haptic pulse, at most one per Config::GameSettings::hapticTime; requests in between are dropped.
    static void PlayHaptic(engine::HapticKind kind);

    /// `color`'s red, green and blue with `alpha`; nothing clamped.
    static engine::Color GetColor(engine::Color color, float alpha);
    /// Hue in degrees, saturation, value and alpha in percent.
    static engine::Color GetColor(float h, float s, float v, float alpha);

    /// What the player never sees: the running flag, the save file, start-up checks, the privacy policy.
    class Hide final
    {
    public:
        Hide() = delete;
        inline static bool isGame = false; // a level is running
        /// Level index asked for on the command line (--level N): replaces the saved one once, when the
        /// save file is read at start-up, and is saved from then on like any other.
        inline static std::optional<int32_t> startLevel;

        static void Save(); // rewrites the whole file from Values
        static void Load(); // no file: Values keep what they hold
        /// At the end of a run: saves when the saved values differ from the file's (the first-start flag
        /// reaches the file only with the next save). Nothing before start-up has loaded the file.
        static void SaveIfChanged();
        static void IsHapticAvailable();
        static void ShowPrivacyPolicy();
        static void OpenPrivacyPolicy();
        static bool CheckPrivacyPolicy();
        static void CheckFirstStart();
        static void ShowStoreReview() {}   // no store in this build
        static void LocalNotification() {} // no notifications in this build

    private:
        static void LoadFile();
    };
};

} // namespace StandardAssets
