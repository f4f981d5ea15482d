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
#include "support/TestWindow.h"
#include "game/content/Content.h"
#include "game/config/Config.h"
#include "game/shell/GameScript.h"
#include "game/shell/ResetProcessStatics.h"
#include "game/shell/SA.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Values.h"
#include "support/TempDir.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {
using StandardAssets::SA;

struct Image
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Image Read(const std::string& path)
{
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 3);
    if (data)
    {
        img.rgb.assign(data, data + static_cast<size_t>(img.width * img.height * 3));
        stbi_image_free(data);
    }
    return img;
}

// Standard deviation of the brightness: a blank or single-colour frame is close to 0.
double Spread(const Image& img)
{
    double sum = 0, sq = 0;
    const size_t n = img.rgb.size() / 3;
    for (size_t i = 0; i < n; ++i)
    {
        const double l = 0.3 * img.rgb[i * 3] + 0.59 * img.rgb[i * 3 + 1] + 0.11 * img.rgb[i * 3 + 2];
        sum += l;
        sq += l * l;
    }
    const double mean = sum / static_cast<double>(n);
    return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
}

// Share of pixels that differ clearly between two frames of the same size.
double Changed(const Image& a, const Image& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 1.0;
    size_t changed = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        changed += (std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                    std::abs(a.rgb[i + 2] - b.rgb[i + 2])) > 48
                       ? 1
                       : 0;
    return static_cast<double>(changed) / static_cast<double>(a.rgb.size() / 3);
}

std::filesystem::path ScreensDir()
{
    if (const char* dir = std::getenv("VELKORIS_SCREENS_DIR"); dir && *dir)
        return dir;
    return VELKORIS_SCREENS_DIR_DEFAULT;
}
} // namespace

TEST(ShellScreens, EveryEditionDrawsLoadingMenuSettingsAndWin)
{
    const std::filesystem::path out = ScreensDir();
    std::filesystem::create_directories(out);
    for (const char* edition : {"tavrol", "quimsel", "ardune", "pelsker"})
    {
        SCOPED_TRACE(edition);
        StandardAssets::ResetProcessStatics();
        ASSERT_TRUE(content::SelectEdition(edition));
        testsupport::TempDir data;
        engine::SdlPlatform platform(testsupport::TestWindowDef(data.String()));
        std::string error;
        if (!platform.Open(&error))
            GTEST_SKIP() << "no display: " << error;
        std::vector<Image> shots;
        {
            engine::Engine engine(platform);
            platform.Install(engine);
            content::RegisterContent(engine);
            engine.scenes.LoadNow(0);
            auto shoot = [&](const char* screen) {
                const std::string file = (out / (std::string(edition) + "-" + screen + ".png")).string();
                ASSERT_TRUE(platform.SaveScreenshot(file, &error)) << error;
                shots.push_back(Read(file));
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
    }
    StandardAssets::ResetProcessStatics();
    StandardAssets::Config::SelectEdition(StandardAssets::Config::DesignVersion::built.version);
}
