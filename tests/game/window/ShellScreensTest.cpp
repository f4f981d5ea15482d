// Plays the shell in a real (hidden) window in every edition and writes the screens a player passes
// through: loading, menu, settings and the win panel. The PNGs land in screens/ of the build folder
// (or $VELKORIS_SCREENS_DIR) for people to look at; the test checks that each screen is drawn and that
// the screens differ from each other.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/content/Content.h"
#include "game/config/Config.h"
#include "game/shell/GameScript.h"
#include "game/shell/SA.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Values.h"
#include "support/GameWindow.h"
#include "support/Screenshot.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {
using StandardAssets::SA;

using testsupport::Changed;
using testsupport::ReadScreenshot;
using testsupport::ScreensDir;
using testsupport::Screenshot;
using testsupport::Spread;
} // namespace

TEST(ShellScreens, EveryEditionDrawsLoadingMenuSettingsAndWin)
{
    const std::filesystem::path out = ScreensDir();
    std::filesystem::create_directories(out);
    testsupport::InEveryEdition([&](testsupport::GameWindow& window, const char* edition) {
        engine::SdlPlatform& platform = *window.platform;
        std::string error;
        std::vector<Screenshot> shots;
        {
            engine::Engine& engine = *window.eng;
            engine.scenes.LoadNow(0);
            auto shoot = [&](const char* screen) {
                const std::string file = (out / (std::string(edition) + "-" + screen + ".png")).string();
                ASSERT_TRUE(platform.SaveScreenshot(file, &error)) << error;
                shots.push_back(ReadScreenshot(file));
                EXPECT_GT(Spread(shots.back()), 8.0) << screen << " looks blank";
            };
            auto frames = [&](int n) {
                for (int i = 0; i < n; ++i)
                    engine::RunFrame(engine);
            };

            // The load starts at 0.5 s and is ready three frames later; then the hand-over fades out. Frame
            // 34 shows the bar on its way, before the fade darkens the screen.
            frames(34);
            shoot("loading");
            for (int i = 0; i < 600 && !(engine.scenes.ActiveIndex() == 1 && StandardAssets::GameScript::scr);
                 ++i)
                frames(1);
            ASSERT_EQ(engine.scenes.ActiveIndex(), 1) << "the loading screen never handed over";
            frames(60); // the game scene's fade-in is over
            shoot("menu");

            ASSERT_NE(StandardAssets::StaticObjects::scr, nullptr);
            StandardAssets::StaticObjects::scr->OpenSettings();
            frames(45);
            shoot("settings");
            StandardAssets::StaticObjects::scr->OpenMenu();
            frames(10);

            SA::StartGame();
            frames(10);
            SA::End(true, 0.0f);
            frames(60);
            shoot("win");
            EXPECT_EQ(StandardAssets::Values::currentLevel, 1);
        }
        ASSERT_EQ(shots.size(), 4u);
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_GT(Changed(shots[i - 1], shots[i]), 0.02)
                << "screen " << i << " looks like the one before";
    });
}
