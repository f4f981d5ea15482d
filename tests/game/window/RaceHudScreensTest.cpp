// The race interface in a real (hidden) window, every edition, with its bars and texts at sample values:
// the drawing, the drive and the win panel with the final place. The PNGs land beside the shell's
// screens (screens/ of the build folder or $VELKORIS_SCREENS_DIR) for people to look at; the test checks
// that the race screen is drawn and that the interface adds to it.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/EditionLayouts.h"
#include "game/content/RaceHud.h"
#include "game/content/RaceHudLook.h"
#include "game/content/Scene1.h"
#include "game/config/Config.h"
#include "game/shell/GameScript.h"
#include "game/shell/SA.h"
#include "support/GameWindow.h"
#include "support/Screenshot.h"

namespace {

using testsupport::Changed;
using testsupport::ReadScreenshot;
using testsupport::ScreensDir;
using testsupport::Screenshot;

template <class T> T* At(engine::SceneObject& root, const std::string& path)
{
    engine::Transform* t = root.transform.Find(path);
    return t ? t->Object().Get<T>() : nullptr;
}

engine::SceneObject* ObjectAt(engine::SceneObject& root, const std::string& path)
{
    engine::Transform* t = root.transform.Find(path);
    return t ? &t->Object() : nullptr;
}

// The interface that the game scene built on its own canvas, found by its objects' names.
content::RaceHud FindRaceHud(engine::SceneObject& canvas, StandardAssets::Version edition)
{
    content::RaceHud hud;
    hud.inkBar = ObjectAt(canvas, "RaceHud/InkBar");
    hud.inkFill = At<engine::Image>(canvas, "RaceHud/InkBar/Body/Track/Fill");
    if (engine::SceneObject* marker = ObjectAt(canvas, "RaceHud/InkBar/Body/Track/Rail/Marker"))
        hud.inkMarker = &marker->transform;
    hud.speedBar = ObjectAt(canvas, "RaceHud/SpeedBar");
    hud.speedFill = At<engine::Image>(canvas, "RaceHud/SpeedBar/Track/Fill");
    hud.countdown = ObjectAt(canvas, "RaceHud/Countdown");
    hud.feedback = ObjectAt(canvas, "RaceHud/Feedback");
    if (engine::SceneObject* scale = ObjectAt(canvas, "RaceHud/Feedback/Scale"))
        hud.feedbackScale = &scale->transform;
    hud.feedbackText = At<engine::Text>(canvas, "RaceHud/Feedback/Scale/Text");
    hud.tutorialText = ObjectAt(canvas, "RaceHud/Tutorial");
    hud.placeDisplay = ObjectAt(canvas, "RaceHud/PlaceDisplay");
    hud.placeText = At<engine::Text>(canvas, "RaceHud/PlaceDisplay/Text");
    const content::hud::HudLook& look = content::hud::LookOf(edition);
    hud.placeColors.assign(look.placeColors.begin(), look.placeColors.end());
    const std::string finalPlace =
        std::string(content::editions::StyleOf(edition).name) + "Panels/WinPanel/Content/FinalPlace";
    hud.finalPlaceText = At<engine::Text>(canvas, finalPlace + "/Place");
    hud.crown = At<engine::Image>(canvas, finalPlace + "/Crown");
    return hud;
}

bool Whole(const content::RaceHud& hud)
{
    return hud.inkBar && hud.inkFill && hud.inkMarker && hud.speedBar && hud.speedFill && hud.countdown &&
           hud.feedback && hud.feedbackScale && hud.feedbackText && hud.tutorialText && hud.placeDisplay &&
           hud.placeText && hud.finalPlaceText && hud.crown;
}

// The drawing phase: ink running low over open ground, the tutorial words, the countdown starting.
void ShowDrawing(const content::RaceHud& hud)
{
    hud.inkBar->Get<engine::CanvasGroup>()->alpha = 1.0f;
    hud.inkFill->fillAmount = 0.62f;
    hud.inkMarker->localPosition.y = 420.0f * 0.62f;
    hud.inkBar->Get<engine::Animator>()->SetBool("green", true);
    hud.tutorialText->SetActive(true);
    hud.countdown->transform.GetChild(0).Object().Get<engine::Text>()->text = "3";
    hud.countdown->Get<engine::Animator>()->Play("bounce", 0, 0.0f);
}

// The drive: the ink bar gone, a speed boost running, a place and a word of praise.
void ShowDriving(const content::RaceHud& hud)
{
    hud.inkBar->Get<engine::CanvasGroup>()->alpha = 0.0f;
    hud.tutorialText->SetActive(false);
    hud.countdown->transform.GetChild(0).Object().Get<engine::Text>()->text = "";
    hud.speedBar->Get<engine::CanvasGroup>()->alpha = 1.0f;
    hud.speedFill->fillAmount = 0.7f;
    hud.feedback->Get<engine::CanvasGroup>()->alpha = 1.0f;
    hud.feedbackScale->localScale = glm::vec3(1.0f);
    hud.feedbackText->text = "SHIELD BROKEN!";
    hud.feedbackText->color = engine::Color(1.0f, 0.25f, 0.3f, 1.0f);
    hud.placeDisplay->SetActive(true);
    hud.placeText->text = "2nd";
    hud.placeText->color = hud.placeColors[1];
    hud.placeDisplay->Get<engine::Animator>()->Play("bounce", 0, 0.0f);
}

} // namespace

TEST(RaceHudScreens, EveryEditionDrawsTheRaceInterfaceAndTheFinalPlace)
{
    const std::filesystem::path out = ScreensDir();
    std::filesystem::create_directories(out);
    testsupport::InEveryEdition([&](testsupport::GameWindow& window, const char* edition) {
        engine::SdlPlatform& platform = *window.platform;
        std::string error;
        {
            engine::Engine& engine = *window.eng;
            // The game scene with the race interface on its game canvas: the one the scene built, or one
            // added here while the scene has none.
            content::RaceHud hud;
            engine.scenes.Register(1, "Game", [&hud](engine::Scene& scene) {
                content::BuildScene1(scene);
                hud = {};
                engine::SceneObject* canvas = scene.Find("GameCanvas");
                if (!canvas)
                    return;
                hud = canvas->transform.Find("RaceHud")
                          ? FindRaceHud(*canvas, StandardAssets::Config::DesignSettings::version)
                          : content::BuildRaceHud(scene, *canvas);
            });
            engine.scenes.LoadNow(0);
            auto frames = [&](int n) {
                for (int i = 0; i < n; ++i)
                    engine::RunFrame(engine);
            };
            auto shoot = [&](const char* screen) {
                const std::string file = (out / (std::string(edition) + "-" + screen + ".png")).string();
                EXPECT_TRUE(platform.SaveScreenshot(file, &error)) << error;
                return ReadScreenshot(file);
            };
            for (int i = 0; i < 600 && !(engine.scenes.ActiveIndex() == 1 && StandardAssets::GameScript::scr);
                 ++i)
                frames(1);
            ASSERT_EQ(engine.scenes.ActiveIndex(), 1) << "the loading screen never handed over";
            frames(60);

            StandardAssets::SA::StartGame();
            frames(2);
            const Screenshot bare = shoot("race-bare");
            ASSERT_TRUE(Whole(hud)) << "the game screen lacks parts of the race interface";
            ShowDrawing(hud);
            frames(40);
            const Screenshot drawing = shoot("race-draw");
            EXPECT_GT(Changed(bare, drawing), 0.01) << "the race interface adds little to the screen";
            ShowDriving(hud);
            frames(40);
            const Screenshot race = shoot("race-drive");
            EXPECT_GT(Changed(drawing, race), 0.01);

            StandardAssets::SA::End(true, 0.0f);
            hud.finalPlaceText->text = "1st";
            hud.crown->color = hud.placeColors[0];
            frames(60);
            const Screenshot win = shoot("race-win");
            EXPECT_GT(Changed(race, win), 0.03);
        }
    });
}
