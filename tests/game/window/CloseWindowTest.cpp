// Closing the desktop window keeps the player's progress: the window back end tells the game the app is
// going away, and the start-up component's pause listener writes the save file.
#include <fstream>
#include <iterator>
#include <variant>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/content/Content.h"
#include "game/shell/DataSerializer.h"
#include "game/shell/GameScript.h"
#include "game/shell/ResetProcessStatics.h"
#include "game/shell/Values.h"
#include "support/GameWindow.h"

using namespace StandardAssets;

namespace {
std::variant<Data, std::string> ReadSave(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return DataSerializer::Deserialize(bytes);
}
} // namespace

TEST(CloseWindow, SavesTheProgress)
{
    testsupport::GameWindow window;
    if (!window.Open())
        return;
    {
        engine::SdlPlatform& platform = *window.platform;
        engine::Engine& engine = *window.eng;
        engine.scenes.LoadNow(0);
        for (int i = 0; i < 600 && !(engine.scenes.ActiveIndex() == 1 && GameScript::scr); ++i)
            engine::RunFrame(engine);
        ASSERT_EQ(engine.scenes.ActiveIndex(), 1);

        // Progress that no save has written yet: only the close can put it in the file.
        Values::currentLevel = 5;
        Values::soundOn = false;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        platform.HandleEvent(engine, quit);
        EXPECT_EQ(engine::RunLoop(engine, 10), 0) << "the loop ends at once";
    }
    window.Close(); // what the game writes, it has written by now
    auto saved = ReadSave(window.data.Path() / "data.dat");
    ASSERT_TRUE(std::holds_alternative<Data>(saved)) << std::get<std::string>(saved);
    EXPECT_EQ(std::get<Data>(saved).currentLevel, 5);
    EXPECT_FALSE(std::get<Data>(saved).soundOn);
    ResetProcessStatics();
}
