#pragma once

#include "engine/core/Color.h"
#include "engine/render/RenderSettings.h"
#include "game/config/HsvToRgb.h"
#include "game/config/Enums.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace StandardAssets {

/// One edition's design preset: the values Config::DesignVersion holds when that edition is built.
struct DesignPreset
{
    Version version = Version::quimsel;
    UIShapeDesign uiShapeDesign = UIShapeDesign::round;
    UIColorDesign uiColorDesign = UIColorDesign::inner;
    UIDesignOutline uiOutline = UIDesignOutline::white;
    UIFont uiFont = UIFont::Tommy;
    UIEndPanelDesign uiEndPanelDesign = UIEndPanelDesign::without;
    StagePointDesign stagePointDesign = StagePointDesign::round;
    engine::Color transparentColor = HsvToRgb(220.0f / 360.0f, 0.75f, 0.0f);
    bool animationPopupListActive = false;
    AnimationStyle animationStyle = AnimationStyle::PopupUpOnly;
    BackgroundColor backgroundColor = BackgroundColor::linear;
    bool textShadow = false;
    float buttonScaling = 0.875f;
    float sideScaling = 0.0f;
    bool buttonBackground = true;
};

/// The compiled-in configuration of the shell and the interface kit, one nested class per concern.
/// Everything is read-only after static initialisation; the one exception is Config::SelectEdition, which
/// the preview option calls before any scene exists.
class Config final
{
public:
    Config() = delete;

    /// The design preset of the edition this build is for. DesignSettings and AnimationSettings copy it
    /// while they initialise, so it is defined first.
    class DesignVersion final
    {
    public:
        DesignVersion() = delete;
        inline static constexpr DesignPreset built{}; // quimsel, the edition this build ships as

        inline static Version version = built.version;
        inline static UIShapeDesign uiShapeDesign = built.uiShapeDesign;
        inline static UIColorDesign uiColorDesign = built.uiColorDesign;
        inline static UIDesignOutline uiOutline = built.uiOutline;
        inline static UIFont uiFont = built.uiFont;
        inline static UIEndPanelDesign uiEndPanelDesign = built.uiEndPanelDesign;
        inline static StagePointDesign stagePointDesign = built.stagePointDesign;
        inline static engine::Color transparentColor = built.transparentColor; // black, alpha 1
        inline static bool animationPopupListActive = built.animationPopupListActive;
        inline static AnimationStyle animationStyle = built.animationStyle;
        inline static BackgroundColor backgroundColor = built.backgroundColor;
        inline static bool textShadow = built.textShadow;
        inline static float buttonScaling = built.buttonScaling;
        inline static float sideScaling = built.sideScaling;
        inline static bool buttonBackground = built.buttonBackground;
    };

    /// The design the interface kit and every edition switch read.
    class DesignSettings final
    {
    public:
        DesignSettings() = delete;
        inline static UIShapeDesign uiShapeDesign = DesignVersion::uiShapeDesign;
        inline static UIColorDesign uiColorDesign = DesignVersion::uiColorDesign;
        inline static UIDesignOutline uiOutline = DesignVersion::uiOutline;
        inline static engine::Color customUIOutlineColor = HsvToRgb(1.0f, 1.0f, 1.0f); // red
        inline static UIFont uiFont = DesignVersion::uiFont;
        inline static engine::Color transparentColor = DesignVersion::transparentColor;
        inline static float transparentAlpha = 0.5f; // replaces the alpha of transparentColor
        inline static UIEndPanelDesign uiEndPanelDesign = DesignVersion::uiEndPanelDesign;
        inline static StagePointDesign stagePointDesign = DesignVersion::stagePointDesign;
        inline static Version version = DesignVersion::version;
        inline static BackgroundColor backgroundColor = DesignVersion::backgroundColor;
        inline static bool textShadow = DesignVersion::textShadow;
        inline static glm::vec2 shadowOffset{1.5f, -3.0f}; // reference units, of text and icon shadows
        inline static float buttonScaling = DesignVersion::buttonScaling;
        inline static float sideScaling = DesignVersion::sideScaling;
        inline static bool buttonBackground = DesignVersion::buttonBackground;

        class Colors final
        {
        public:
            Colors() = delete;
            inline static engine::Color shadowColor =
                HsvToRgb(220.0f / 360.0f, 1.0f, 0.5f).WithAlpha(0.375f); // (0, 0.16666675, 0.5, 0.375)
        };
    };

    class AnimationSettings final
    {
    public:
        AnimationSettings() = delete;
        inline static bool animationPopupListActive = DesignVersion::animationPopupListActive;
        inline static AnimationStyle animationStyle = DesignVersion::animationStyle;
        inline static float popupListSpeed = 0.075f; // s between two list children
        inline static float popupSpeed = 7.5f;
        inline static float animationPopupScaleUp = 1.1f;     // overshoot scale of a popup
        inline static float animationPopupScaleDown = 0.875f; // scale of a pressed button
        inline static bool animationFadeInOn = true;
        inline static float fadeInSpeed = 5.0f;     // alpha per second
        inline static float fadeSceneSpeed = 3.75f; // alpha per second of the screen fade
    };

    class GameSettings final
    {
    public:
        GameSettings() = delete;
        inline static std::string startCondition = "TAP TO START";
        inline static bool coinOn = false;
        inline static float hapticTime = 0.125f; // s between two haptic pulses, at least

        class EndPanel final
        {
        public:
            EndPanel() = delete;
            inline static std::string levelName = "LEVEL";
            inline static std::string endBarTextWin = "COMPLETED";
            inline static std::string endBarTextLose = "FAILED";
            inline static std::string endBarTextBonus = "BONUS";
            inline static UIColors levelEndBarColorWin = UIColors::blue;
            inline static UIColors levelEndBarColorLose = UIColors::grey;
            inline static UIColors levelEndBarColorBonus = UIColors::gold;
        };
    };

    class Settings final
    {
    public:
        Settings() = delete;
        inline static std::string gameTitle = "VELKORIS";
        inline static bool multiTouchEnabled = false;
        inline static std::string saveDataFileName = "/data.dat"; // carries its own leading "/"
        inline static bool logEvents = true;
    };

    class QualitySettings final
    {
    public:
        QualitySettings() = delete;
        inline static int32_t vSyncCount = 0;
        inline static int32_t targetFrameRate = 60;        // frames per second
        inline static float fixedDeltaTime = 1.0f / 60.0f; // s per physics step
        inline static int32_t systemMemorySize = 4500;     // MB; an Android device below it gets the low tier
    };

    class LightSettings final
    {
    public:
        LightSettings() = delete;
        inline static engine::Color ambientLight{0.5f, 0.5f, 0.5f, 1.0f};
        inline static engine::AmbientMode ambientMode = engine::AmbientMode::Flat;
        inline static bool searchAllLightsInScene = false;
        inline static engine::Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};
        inline static float shadowStrength = 0.5f;
        inline static float shadowNormalBias = 0.0f;
        inline static float shadowBias = 0.0f;
        inline static float shadowNearPlane = 0.1f;
    };

    class MarketingSettings final
    {
    public:
        MarketingSettings() = delete;
        inline static std::string privacyPolicyURL = "https://velkoris.game/privacy-policy";
        inline static bool showPrivacyPolicy = false;
        inline static std::string privacyPolicyTitle = "Important";
        inline static std::string privacyPolicyContent = "By choosing ACCEPT, I agree with the Terms of Use.";
        inline static std::string privacyPolicyPositive = "ACCEPT";
        inline static std::string privacyPolicyNeutral = "Terms of Use";
    };

    class Developer final
    {
    public:
        Developer() = delete;
        inline static bool uiActive = true; // false: developer tools hide every image and text
    };

    /// The design preset each edition ships with.
    static DesignPreset PresetOf(Version edition);

    /// Previews another edition without a rebuild: loads its preset into DesignVersion and copies it on into
    /// DesignSettings and AnimationSettings, as static initialisation would have. Call before any scene is
    /// built; nothing else writes the configuration.
    static void SelectEdition(Version edition);
};

} // namespace StandardAssets
