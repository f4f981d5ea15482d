// The first minute of level 0 as a new player meets it, in a real (hidden) window in every edition: the
// menu, a wait before the first stroke, a stroke, a stall, the strokes into the course end, the countdown,
// a wait after "GO!", a pause, and the drive. A picture every two seconds of game time and at each of these
// moments goes to $VELKORIS_FIRST_MINUTE_DIR (the test runs only when it is set: a minute of game in four
// editions is long for every run of the suite).
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/content/Content.h"
#include "game/race/CountdownScript.h"
#include "game/race/DrawScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"
#include "game/config/Config.h"
#include "game/shell/GameScript.h"
#include "game/shell/PauseScript.h"
#include "game/shell/SA.h"
#include "support/GameWindow.h"

namespace firstminute {

// The player's hand, through the window system as a real mouse and keyboard: game pixels (y up) of the
// 720 x 1280 picture to window coordinates (y down).
void Mouse(Uint32 type, glm::vec2 at)
{
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(at.x), y = 1280 - static_cast<int>(at.y);
    if (type == SDL_MOUSEMOTION)
    {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    }
    else
    {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void Key(Uint32 type)
{
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
}

} // namespace firstminute

TEST(FirstMinute, LevelZeroAsANewPlayerMeetsItInEveryEdition)
{
    using firstminute::Key;
    using firstminute::Mouse;
    const char* dirEnv = std::getenv("VELKORIS_FIRST_MINUTE_DIR");
    if (!dirEnv || !*dirEnv)
        GTEST_SKIP() << "set VELKORIS_FIRST_MINUTE_DIR to write the first minute's pictures";
    const std::filesystem::path dir = dirEnv;
    std::filesystem::create_directories(dir);
    testsupport::InEveryEdition([&](testsupport::GameWindow& window, const char* edition) {
        engine::SdlPlatform& platform = *window.platform;
        std::string error;
        engine::Engine& engine = *window.eng;
        engine.scenes.LoadNow(0);
        int64_t frame = 0;
        auto shoot = [&](const std::string& what) {
            std::ostringstream name;
            name << edition << "-" << std::setw(2) << std::setfill('0') << frame / 60 << "s-" << what
                 << ".png";
            EXPECT_TRUE(platform.SaveScreenshot((dir / name.str()).string(), &error)) << error;
        };
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i)
            {
                engine::RunFrame(engine);
                ++frame;
                if (frame % 120 == 0)
                    shoot("t");
            }
        };
        auto stroke = [&](glm::vec2 from, glm::vec2 to, int steps) {
            Mouse(SDL_MOUSEBUTTONDOWN, from);
            frames(1);
            for (int i = 1; i <= steps; ++i)
            {
                Mouse(SDL_MOUSEMOTION,
                      from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
                frames(1);
            }
            frames(10);
            Mouse(SDL_MOUSEBUTTONUP, to);
            frames(1);
        };
        for (int i = 0; i < 600 && !(engine.scenes.ActiveIndex() == 1 && StandardAssets::GameScript::scr);
             ++i)
            frames(1);
        frames(60);
        shoot("menu");
        Mouse(SDL_MOUSEBUTTONDOWN, {100, 700});
        frames(1);
        Mouse(SDL_MOUSEBUTTONUP, {100, 700});
        frames(60);
        shoot("draw-prompt");
        frames(120); // a new player looks before drawing
        Mouse(SDL_MOUSEBUTTONDOWN, {360, 100});
        frames(1);
        for (int i = 1; i <= 45; ++i)
        {
            Mouse(SDL_MOUSEMOTION, {360, 100.0f + 20.0f * static_cast<float>(i)});
            frames(1);
            if (i == 25)
                shoot("ground-hint");
        }
        frames(10);
        Mouse(SDL_MOUSEBUTTONUP, {360, 1000});
        frames(200); // and stalls
        shoot("stalled");
        stroke({360, 100}, {390, 1150}, 90);
        stroke({360, 100}, {360, 700}, 60);
        for (int i = 0; i < 600 && !GameManager::scr->GetPlayerMe()->draw->IsEnd(); ++i)
            frames(1);
        frames(20);
        shoot("countdown");
        for (int i = 0; i < 300 && CountdownScript::scr->IsCountdown(); ++i)
            frames(1);
        frames(100); // nobody presses after "GO!"
        shoot("hold-prompt");
        Key(SDL_KEYDOWN);
        frames(1);
        Key(SDL_KEYUP);
        frames(30);
        shoot("pause");
        Key(SDL_KEYDOWN);
        frames(1);
        Key(SDL_KEYUP);
        frames(2);
        Mouse(SDL_MOUSEBUTTONDOWN, {360, 300});
        while (frame < 3600 && StandardAssets::SA::Hide::isGame)
            frames(1);
        Mouse(SDL_MOUSEBUTTONUP, {360, 300});
        frames(90);
        shoot("end");
    });
}
