// The data folder: one game at a time saves there, and a game with no folder to save in (no HOME, or one
// it cannot write) says so once and plays on without saving, never into the folder it was started in.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRun.h"
#include "Spawn.h"
#include "game/shell/Data.h"
#include "game/shell/DataSerializer.h"

namespace {
using gamerun::ReadText;

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class DataFolder : public gamerun::GameRun
{
};
} // namespace

TEST_F(DataFolder, ASecondGameOnTheSameFolderSaysSoOncePlaysWithTheSaveAndWritesNothing)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "two processes side by side";
#endif
    const std::string data = File("data");
    const spawn::Child first = spawn::Start({"--headless", "--frames", "100000000", "--level", "5",
                                             "--data-dir", data, "--log-events", File("first.jsonl")},
                                            File("first.out"), File("first.err"));
    ASSERT_TRUE(spawn::Until([&] {
        return ReadText(File("first.jsonl")).find("race_start") != std::string::npos;
    })) << ReadText(File("first.err"));
    const std::string before = ReadText(data + "/data.dat");

    // The second game, while the first runs, twice: it reads the first one's save and saves nothing.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        const gamerun::Outcome second =
            Run({"--headless", "--frames", "120", "--data-dir", data, "--log-events", File("second.jsonl")});
        EXPECT_EQ(second.code, 0) << second.err;
        EXPECT_EQ(Count(second.err, "another game is running on the data folder " + data +
                                        "; the game plays on without saving"),
                  1u)
            << second.err;
        EXPECT_NE(ReadText(File("second.jsonl")).find("\"race_start\",\"level\":5,"), std::string::npos);
        EXPECT_EQ(Names(data), std::vector<std::string>{"data.dat"});
        EXPECT_EQ(ReadText(data + "/data.dat"), before);
    }

    ASSERT_EQ(::kill(first.pid, SIGTERM), 0);
    const int status = first.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    EXPECT_EQ(ReadText(File("first.err")).find("another game"), std::string::npos);

    // Once the first has ended, the folder is free again.
    const gamerun::Outcome third = Run({"--headless", "--frames", "30", "--data-dir", data});
    EXPECT_EQ(third.code, 0);
    EXPECT_EQ(third.err.find("without saving"), std::string::npos) << third.err;
}

// No folder named by the environment, or one that cannot be made: one warning, a whole game, no file
// anywhere, least of all in the working folder. In the window and headless alike.
TEST_F(DataFolder, WithoutAFolderToSaveInTheGameWarnsOnceAndSavesNothing)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the environment of a process of its own";
#endif
    struct Case
    {
        const char* what;
        std::vector<std::string> unset;
        std::vector<std::string> set;
        std::string says;
    } cases[] = {
        {"no HOME, no XDG_DATA_HOME", {"HOME", "XDG_DATA_HOME"}, {}, "no folder for the save file"},
        {"a relative XDG_DATA_HOME and no HOME",
         {"HOME"},
         {"XDG_DATA_HOME=share"},
         "no folder for the save file"},
        // /proc takes no new folder, not even from root.
        {"a HOME that cannot be written",
         {"XDG_DATA_HOME"},
         {"HOME=/proc/velkoris-home"},
         "cannot use the data folder \"/proc/velkoris-home/.local/share/velkoris\""},
        {"an XDG_DATA_HOME that cannot be written",
         {},
         {"XDG_DATA_HOME=/proc"},
         "cannot use the data folder \"/proc/velkoris\""},
    };
    for (const bool window : {false, true})
    {
        if (window && !std::getenv("DISPLAY"))
        {
            std::printf("no display: the window runs are left out\n");
            continue;
        }
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (window ? " (window)" : " (headless)"));
            const std::filesystem::path cwd = dir.Path() / "cwd";
            std::filesystem::remove_all(cwd);
            std::filesystem::create_directories(cwd);
            std::vector<std::string> args = {"--frames", "90", "--log-events", File("e.jsonl")};
            if (!window)
                args.insert(args.begin(), "--headless");
            const spawn::Child game =
                spawn::Start(args, File("out"), File("err"), window, c.unset, c.set, cwd.string());
            const int status = game.Wait();
            const std::string err = ReadText(File("err"));
            if (window && err.find("no window back end") != std::string::npos)
                GTEST_SKIP() << err;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << err;
            EXPECT_EQ(Count(err, c.says), 1u) << err;
            EXPECT_EQ(Count(err, "the game plays on without saving"), 1u) << err;
            EXPECT_NE(ReadText(File("e.jsonl")).find("race_start"), std::string::npos)
                << "the game was played";
            EXPECT_TRUE(Names(cwd).empty()) << Names(cwd).front();
        }
    }
}
