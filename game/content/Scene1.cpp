#include "game/content/Scene1.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/content/EditionLayouts.h"
#include "game/content/GameSounds.h"
#include "game/content/RaceHud.h"
#include "game/content/RaceScene.h"
#include "game/content/ShellScenesFade.h"
#include "game/content/ShellScenesUi.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/devtools/test.h"
#include "game/race/MusicScript.h"
#include "game/race/SoundManager.h"
#include "game/shell/BackButton.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/CoinBar.h"
#include "game/config/Config.h"
#include "game/shell/GameSceneInit.h"
#include "game/shell/GameScript.h"
#include "game/shell/Initialize.h"
#include "game/shell/LevelScript.h"
#include "game/shell/MenuScript.h"
#include "game/shell/OnClick.h"
#include "game/shell/PauseScript.h"
#include "game/shell/Settings.h"
#include "game/shell/SettingsScript.h"
#include "game/shell/StageRowLayout.h"
#include "game/shell/StageScript.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Values.h"
#include "game/shell/WaitingScreen.h"
#include "game/ui/AnimationPopupList.h"
#include "game/shell/ButtonClick.h"
#include "game/ui/IconScript.h"

#include <memory>

namespace content {

namespace {

using StandardAssets::CanvasType;
using StandardAssets::Version;

constexpr Version editionOrder[4] = {Version::tavrol, Version::quimsel, Version::ardune, Version::pelsker};

// The music of the menu and the race, and the click of every kit button through the race's sounds.
void BuildMusic(engine::Scene& scene)
{
    engine::SceneObject& obj = scene.Create("Music");
    auto& music = obj.Add<MusicScript>();
    music.music = obj.Add<engine::AudioSource>();
    music.music->clip = MusicLoop();
    StandardAssets::ButtonClick::clickSound = [] {
        // The sound button of the settings has just switched the sound: on, its click is heard already;
        // off, it is not (the start-up component applies the switch only at the end of the frame).
        engine::Engine::Current().GetSystem<engine::AudioSystem>().SetMuted(!StandardAssets::Values::soundOn);
        SoundManager::PlaySound(SoundManager::SoundType::Click, 1.0f, 1.0f, 0.0f);
    };
}

} // namespace

void BuildScene1(engine::Scene& scene)
{
    // Scenes besides scene 0 carry a start-up component too, so starting here still goes through scene 0;
    // once the process has taken over, it removes itself.
    scene.Create("Initialize").Add<StandardAssets::Initialize>();

    engine::SceneObject& race = BuildRaceWorld(scene);
    BuildMusic(scene);
    scene.Create("Settings").Add<StandardAssets::Settings>();
    BuildInterfaceBase(scene);

    engine::SceneObject& controller = scene.Create("GameController");
    auto& game = controller.Add<StandardAssets::GameScript>();
    auto& screens = controller.Add<StandardAssets::StaticObjects>();
    controller.Add<StandardAssets::GameSceneInit>();
    controller.Add<StandardAssets::OnClick>();

    // Menu.
    engine::SceneObject& menuCanvas = ui::Canvas(scene, "MenuCanvas", CanvasType::Menu, 10);
    auto& menu = menuCanvas.Add<StandardAssets::MenuScript>();
    menuCanvas.Add<StandardAssets::WaitingScreen>();
    menu.tavrol = editions::BuildMenuVariant(scene, menuCanvas, Version::tavrol, screens);
    menu.quimsel = editions::BuildMenuVariant(scene, menuCanvas, Version::quimsel, screens);
    menu.ardune = editions::BuildMenuVariant(scene, menuCanvas, Version::ardune, screens);
    menu.pelsker = editions::BuildMenuVariant(scene, menuCanvas, Version::pelsker, screens);

    // Settings: a shade over the whole screen so a tap beside the panel starts nothing.
    engine::SceneObject& settingsCanvas = ui::Canvas(scene, "SettingsCanvas", CanvasType::Settings, 20);
    auto& settings = settingsCanvas.Add<StandardAssets::SettingsScript>();
    settingsCanvas.Add<StandardAssets::WaitingScreen>();
    auto& shade = ui::Fill(scene, "Shade", settingsCanvas).Add<engine::Image>();
    shade.color = ui::Hsv(220, 40, 10, 55);
    shade.raycastTarget = true;
    settings.tavrol = editions::BuildSettingsPanel(scene, settingsCanvas, Version::tavrol, settings, screens);
    settings.quimsel =
        editions::BuildSettingsPanel(scene, settingsCanvas, Version::quimsel, settings, screens);
    settings.ardune = editions::BuildSettingsPanel(scene, settingsCanvas, Version::ardune, settings, screens);
    settings.pelsker =
        editions::BuildSettingsPanel(scene, settingsCanvas, Version::pelsker, settings, screens);

    // Game screen with every edition's panels; GameScript picks one set when the level starts.
    engine::SceneObject& gameCanvas = ui::Canvas(scene, "GameCanvas", CanvasType::Game, 5);
    for (Version v : editionOrder)
    {
        StandardAssets::GameScript::Version panels = editions::BuildGamePanels(scene, gameCanvas, v, game);
        switch (v)
        {
        case Version::tavrol:
            game.tavrol = panels;
            break;
        case Version::quimsel:
            game.quimsel = panels;
            break;
        case Version::ardune:
            game.ardune = panels;
            break;
        case Version::pelsker:
            game.pelsker = panels;
            break;
        }
    }
    game.currentVersion = game.quimsel;
    game.onPanel.AddPersistent([](bool won) {
        using Sound = SoundManager::SoundType;
        SoundManager::PlaySound(won ? Sound::Win : Sound::Lose, 1.0f, 1.0f, 0.0f);
    });
    AttachRaceHud(scene, race, BuildRaceHud(scene, gameCanvas));

    // Level caption, fill bar and stage points.
    engine::SceneObject& levelCanvas = ui::Canvas(scene, "LevelCanvas", CanvasType::Level, 8);
    auto& level = levelCanvas.Add<StandardAssets::LevelScript>();
    level.tavrol = editions::BuildLevelVariant(scene, levelCanvas, Version::tavrol);
    level.quimsel = editions::BuildLevelVariant(scene, levelCanvas, Version::quimsel);
    level.ardune = editions::BuildLevelVariant(scene, levelCanvas, Version::ardune);
    level.pelsker = editions::BuildLevelVariant(scene, levelCanvas, Version::pelsker);
    engine::SceneObject& stages = ui::Rect(scene, "Stages", &levelCanvas, {0, 470}, {600, 70});
    stages.Add<StandardAssets::AnimationPopupList>();
    auto& stageScript = stages.Add<StandardAssets::StageScript>();
    stageScript.stagePointT = editions::StagePointTemplate(Version::tavrol);
    stageScript.stagePointQ = editions::StagePointTemplate(Version::quimsel);
    stageScript.stagePointA = editions::StagePointTemplate(Version::ardune);
    stageScript.stagePointP = editions::StagePointTemplate(Version::pelsker);
    stages.Add<StandardAssets::StageRowLayout>();

    // Coins: shown only when coins are configured.
    engine::SceneObject& coinsCanvas = ui::Canvas(scene, "CoinsCanvas", CanvasType::Coins, 9);
    engine::SceneObject& coinBar = ui::Rect(scene, "CoinBar", &coinsCanvas, {230, 520}, {220, 70});
    coinBar.Add<StandardAssets::CoinBar>();
    ui::Panel(scene, "Plate", coinBar, {0, 0}, {220, 70}, ui::Hsv(45, 80, 100, 90), 35.0f);
    ui::Label(scene, "Count", coinBar, {20, 0}, {160, 60}, "0", 36, engine::TextAnchor::MiddleRight,
              ui::Hsv(30, 90, 40));

    // Pause: over every screen but the fade, one panel per edition.
    auto& pause = controller.Add<StandardAssets::PauseScript>();
    engine::SceneObject& pauseCanvas = ui::Canvas(scene, "PauseCanvas", CanvasType::None, 30);
    pause.tavrol = editions::BuildPausePanel(scene, pauseCanvas, Version::tavrol, pause);
    pause.quimsel = editions::BuildPausePanel(scene, pauseCanvas, Version::quimsel, pause);
    pause.ardune = editions::BuildPausePanel(scene, pauseCanvas, Version::ardune, pause);
    pause.pelsker = editions::BuildPausePanel(scene, pauseCanvas, Version::pelsker, pause);

    // The canvas finder last: everything it looks for exists by the time the scene's hooks run.
    controller.Add<StandardAssets::CanvasChecker>();
    controller.Add<StandardAssets::BackButton>();

    BuildFade(scene);

    // Developer aids: the keys act only in a --dev run, and the motion-blur test is placed only there:
    // a player's race stays sharp unless a course's own volume asks for blur.
    engine::SceneObject& developer = scene.Create("Developer");
    developer.Add<StandardAssets::DeveloperOnly>();
    if (StandardAssets::DeveloperOnly::devMode)
        developer.Add<StandardAssets::test>();
}

} // namespace content
