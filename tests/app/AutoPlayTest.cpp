#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/Frame.h"
#include "engine/headless/HeadlessPlatform.h"
#include "game/content/Content.h"
#include "game/shell/ResetProcessStatics.h"
#include "game/shell/SA.h"
#include "support/TempDir.h"

// The bot plays the whole game headless, level after level, through the pointer alone; the event log
// is what it left behind.
namespace {

constexpr int levels = 12;
constexpr int frameBudgetPerLevel = 2400; // 40 s of play from the tap that starts it to its end
constexpr int frames = 27000;             // the twelve levels, their menus and panels

struct Played
{
    int exitCode = -1;
    std::map<int, bool> won;        // level index -> outcome of its first end
    std::map<int, int> framesTaken; // level index -> frames from its start to its end
    std::string why;                // for a lost level: what the log says of it
};

int RunGame(const std::string& args)
{
    const std::string command = std::string("env -u DISPLAY SDL_VIDEODRIVER=dummy '") + VELKORIS_EXE + "' " +
                                args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::filesystem::path& p)
{
    return "'" + p.string() + "'";
}

Played Autoplay(const testsupport::TempDir& dir, int seed)
{
    const std::filesystem::path log = dir.Path() / ("seed" + std::to_string(seed) + ".jsonl");
    Played p;
    p.exitCode =
        RunGame("--headless --autoplay --frames " + std::to_string(frames) + " --seed " +
                std::to_string(seed) + " --data-dir " + Quoted(dir.Path() / ("data" + std::to_string(seed))) +
                " --log-events " + Quoted(log));
    std::ifstream in(log);
    int startFrame = 0, level = -1;
    for (std::string line; std::getline(in, line);)
    {
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        const std::string name = e.value("event", "");
        if (name == "level_start")
        {
            level = e.value("level", -1);
            startFrame = e.value("frame", 0);
        }
        else if (name == "level_end" && !p.won.count(e.value("level", -1)))
        {
            p.won[e.value("level", -1)] = e.value("win", false);
            p.framesTaken[e.value("level", -1)] = e.value("frame", 0) - startFrame;
        }
        else if (level >= 0 && !p.won.count(level) && (name == "ink_out" || name == "crash"))
            p.why += " level " + std::to_string(level) + ": " + line;
    }
    return p;
}

} // namespace

// One game per seed, each its own test, so they spread over the cores and each has its own time limit.
class AutoPlayEveryCourse : public ::testing::TestWithParam<int>
{
};

TEST_P(AutoPlayEveryCourse, WinsEveryCourseWithinItsFrameBudget)
{
#ifdef VELKORIS_SANITIZED
    GTEST_SKIP() << "twelve whole levels take over ten minutes under the sanitizers; the replay and "
                    "determinism tests play levels to their end there";
#endif
    testsupport::TempDir dir;
    const int seed = GetParam();
    const Played p = Autoplay(dir, seed);
    EXPECT_EQ(p.exitCode, 0);
    for (int level = 0; level < levels; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(p.won.count(level)) << "never ended; the log says:" << p.why;
        EXPECT_TRUE(p.won.at(level)) << p.why;
        EXPECT_LE(p.framesTaken.at(level), frameBudgetPerLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoPlayEveryCourse, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

// The bot's input is a player's input: recorded, it replays to the same game without the bot.
TEST(AutoPlay, ARecordedBotRunReplaysToTheSameGame)
{
    testsupport::TempDir dir;
    ASSERT_EQ(RunGame("--headless --autoplay --frames 2400 --seed 4 --data-dir " +
                      Quoted(dir.Path() / "data") + " --record " + Quoted(dir.Path() / "bot.rec") +
                      " --log-events " + Quoted(dir.Path() / "bot.jsonl")),
              0);
    ASSERT_EQ(RunGame("--headless --replay " + Quoted(dir.Path() / "bot.rec") + " --log-events " +
                      Quoted(dir.Path() / "replay.jsonl")),
              0);
    auto gameLines = [](const std::filesystem::path& file) {
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"event\":\"autoplay\"") == std::string::npos)
                lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> played = gameLines(dir.Path() / "bot.jsonl");
    EXPECT_NE(std::find_if(played.begin(), played.end(),
                           [](const std::string& l) { return l.find("\"level_end\"") != std::string::npos; }),
              played.end());
    EXPECT_EQ(gameLines(dir.Path() / "replay.jsonl"), played);
}

// Every course can be lost too: a drawing that spends its ink over the first gap runs dry before the
// course end, and the level ends lost.
TEST(AutoPlay, EveryCourseIsLostWhenTheInkIsWastedOverAGap)
{
#ifdef VELKORIS_SANITIZED
    GTEST_SKIP() << "twelve levels to their end take too long under the sanitizers";
#endif
    for (int level = 0; level < levels; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        testsupport::TempDir dir;
        StandardAssets::ResetProcessStatics();
        StandardAssets::SA::Hide::startLevel = level;
        engine::EventLog::ClearRecorded();
        engine::EventLog::SetRecording(true); // the bot keeps no log of its own
        engine::HeadlessPlatform platform;
        platform.services.dataPath = dir.String();
        std::vector<std::string> ends;
        {
            app::AutoPlayer bot(platform, app::AutoPlayer::Aim::WasteInk);
            engine::Engine engine(bot, {.seed = 1});
            content::RegisterContent(engine);
            engine.scenes.LoadNow(0);
            for (int frame = 0; frame < 4000 && ends.size() < 2; ++frame)
            {
                engine::RunFrame(engine);
                for (const std::string& line : engine::EventLog::Recorded())
                    if ((line.find("\"ink_out\"") != std::string::npos ||
                         line.find("\"level_end\"") != std::string::npos) &&
                        std::find(ends.begin(), ends.end(), line) == ends.end())
                        ends.push_back(line);
            }
            engine::RunFrame(engine); // the bot reads the end in the next frame and says why
        }
        const std::vector<std::string>& lines = engine::EventLog::Recorded();
        const bool told = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("\"why\":\"the ink ran out before the drawing reached the course end\"") !=
                   std::string::npos;
        });
        EXPECT_TRUE(told) << "the log says why the level was lost";
        engine::EventLog::SetRecording(false);
        StandardAssets::ResetProcessStatics();
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_NE(ends[0].find("\"event\":\"ink_out\",\"reachedEnd\":false"), std::string::npos) << ends[0];
        EXPECT_NE(
            ends[1].find("\"event\":\"level_end\",\"level\":" + std::to_string(level) + ",\"win\":false"),
            std::string::npos)
            << ends[1];
    }
}
