// A run stopped from outside: TERM, INT and HUP end it after the frame at hand, with its recording, event
// log and save file complete, and the status a shell expects (128 + the signal); a KILL leaves a
// recording that still replays, every frame of it up to the last one written.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "Spawn.h"
#include "game/shell/Data.h"
#include "game/shell/DataSerializer.h"

namespace {
using gamerun::ReadText;

// The event log's lines of the game itself: the bot's own lines are not in a replay without it.
std::vector<std::string> GameLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"event\":\"autoplay\"") == std::string::npos)
            lines.push_back(line);
    return lines;
}

class CleanEnd : public gamerun::GameRun
{
};
} // namespace

TEST_F(CleanEnd, ASignalledRunEndsCleanlyAndItsRecordingReplays)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "signals to a process of its own";
#endif
    struct Case
    {
        const char* name;
        int signal;
    } cases[] = {{"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}, {"KILL", SIGKILL}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string data = File(std::string("data-") + c.name);
        const std::string rec = File(std::string(c.name) + ".rec");
        const std::string log = File(std::string(c.name) + ".jsonl");
        // The bot starts a level, which clears the first-start flag; that reaches the file only with
        // the next save, which a clean end makes.
        const spawn::Child game =
            spawn::Start({"--headless", "--autoplay", "--frames", "100000000", "--seed", "2", "--data-dir",
                          data, "--record", rec, "--log-events", log},
                         File("out"), File("err"));
        ASSERT_TRUE(spawn::Until([&] {
            return ReadText(log).find("\"event\":\"draw_done\"") != std::string::npos;
        })) << ReadText(File("err"));
        ASSERT_EQ(::kill(game.pid, c.signal), 0);
        const int status = game.Wait();
        const bool clean = c.signal != SIGKILL;
        if (clean)
        {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << ReadText(File("err"));
        }
        else
        {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        }

        // Every event line whole (a KILL may cut the one it was writing).
        const std::vector<std::string> played = GameLines(ReadText(log));
        ASSERT_FALSE(played.empty());
        for (size_t i = 0; i < played.size(); ++i)
            if (clean || i + 1 < played.size())
            {
                EXPECT_FALSE(nlohmann::json::parse(played[i], nullptr, false).is_discarded()) << played[i];
            }

        // The save file holds what the run changed when it ended cleanly, and is whole either way.
        const std::string saved = ReadText(data + "/data.dat");
        auto read =
            StandardAssets::DataSerializer::Deserialize(std::vector<uint8_t>(saved.begin(), saved.end()));
        ASSERT_TRUE(std::holds_alternative<StandardAssets::Data>(read));
        if (clean)
        {
            EXPECT_FALSE(std::get<StandardAssets::Data>(read).firstStart);
        }

        // The recording replays: to the same state hash after a clean end, to the same events up to where
        // it was cut after a KILL.
        const gamerun::Outcome replay =
            Run({"--headless", "--replay", rec, "--log-events", File("replay.jsonl")});
        EXPECT_EQ(replay.code, 0) << replay.err;
        const std::vector<std::string> replayed = GameLines(ReadText(File("replay.jsonl")));
        if (clean)
        {
            EXPECT_NE(replay.err.find("matches the recording"), std::string::npos) << replay.err;
            EXPECT_EQ(replayed, played);
        }
        else
        {
            ASSERT_GE(replayed.size() + 1, played.size());
            for (size_t i = 0; i + 1 < played.size(); ++i)
                EXPECT_EQ(replayed[i], played[i]) << "line " << i;
        }
    }
}
