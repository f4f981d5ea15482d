// Two processes saving into one folder at the same time (two games started together, or a game and a
// tool): each save goes through a temporary file of its own, so none fails for the other's, and a
// reader at any moment finds a whole save file, the one or the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>
#include <vector>

#include "game/shell/Data.h"
#include "game/shell/DataSerializer.h"
#include "game/shell/SaveFile.h"
#include "support/TempDir.h"

using StandardAssets::Data;
using StandardAssets::DataSerializer;
using StandardAssets::SaveFile;

TEST(SaveFileWriters, TwoProcessesSavingAtOnceNeverFailAndNeverLeaveAShortFile)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no second process under node";
#endif
    testsupport::TempDir dir;
    const std::string path = dir.String() + "/data.dat";
    ASSERT_TRUE(SaveFile::Write(path, DataSerializer::Serialize({false, 1, true, true, true}), nullptr));
    constexpr int saves = 1500;
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w)
    {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            int failed = 0;
            for (int i = 0; i < saves; ++i)
            {
                const Data data{w == 1, 1000 * (w + 1) + i, true, false, true};
                failed += SaveFile::Write(path, DataSerializer::Serialize(data), nullptr) ? 0 : 1;
            }
            ::_exit(failed > 100 ? 100 : failed);
        }
        writers.push_back(pid);
    }
    // Read while they write.
    int reads = 0, bad = 0;
    std::string firstBad;
    std::vector<int> status(writers.size(), -1);
    for (bool running = true; running;)
    {
        const SaveFile::ReadResult read = SaveFile::Read(path);
        ++reads;
        if (read.status != SaveFile::Status::Read ||
            !std::holds_alternative<Data>(DataSerializer::Deserialize(read.bytes)))
        {
            if (bad++ == 0)
                firstBad = read.problem + " (" + std::to_string(read.bytes.size()) + " bytes)";
        }
        running = false;
        for (size_t w = 0; w < writers.size(); ++w)
            if (status[w] == -1 && ::waitpid(writers[w], &status[w], WNOHANG) == 0)
            {
                status[w] = -1;
                running = true;
            }
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; the first: " << firstBad;
    for (const int s : status)
        EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << "failed saves: " << WEXITSTATUS(s);
    // The file is the last save of one of them, and no temporary file is left.
    const SaveFile::ReadResult last = SaveFile::Read(path);
    ASSERT_EQ(last.status, SaveFile::Status::Read);
    const Data data = std::get<Data>(DataSerializer::Deserialize(last.bytes));
    EXPECT_TRUE(data.currentLevel == 1000 + saves - 1 || data.currentLevel == 2000 + saves - 1)
        << data.currentLevel;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename(), "data.dat");
}
