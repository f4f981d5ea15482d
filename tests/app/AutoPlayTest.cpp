#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

// The bot plays the whole game headless, level after level, through the pointer alone; the event log
// is what it left behind.
namespace {

constexpr int levels = 12;
constexpr int frameBudgetPerLevel = 2100; // 35 s of play from the tap that starts it to its end
constexpr int frames = 24500;             // the twelve levels, their menus and panels

struct Played
{
    int exitCode = -1;
    std::map<int, bool> won;        // level index -> outcome of its first end
    std::map<int, int> framesTaken; // level index -> frames from its start to its end
    std::string why;                // for a lost level: what the log says of it
};

Played Autoplay(const testsupport::TempDir& dir, int seed)
{
    const std::filesystem::path log = dir.Path() / ("seed" + std::to_string(seed) + ".jsonl");
    const std::string command = std::string("env -u DISPLAY SDL_VIDEODRIVER=dummy '") + VELKORIS_EXE +
                                "' --headless --autoplay --frames " + std::to_string(frames) + " --seed " +
                                std::to_string(seed) + " --data-dir '" + (dir.Path() / "data").string() +
                                std::to_string(seed) + "' --log-events '" + log.string() + "' >/dev/null 2>&1";
    Played p;
    const int status = std::system(command.c_str());
    p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

TEST(AutoPlay, WinsEveryCourseWithEverySeedWithinItsFrameBudget)
{
    testsupport::TempDir dir;
    for (int seed = 1; seed <= 5; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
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
}
