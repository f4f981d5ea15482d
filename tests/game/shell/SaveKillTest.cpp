#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"

// A player's phone dies at any moment, also in the middle of a save. The game saves in a loop and is
// killed with SIGKILL at random moments; every next start must find a file that decodes, holding the
// last save that had returned before the kill or the one that was under way.
namespace {

struct LoopRun
{
    std::string start;   // "start L" or "damaged ..."
    long lastSaved = -1; // the last "saved N" line, -1 when none came
    long saves = 0;
    double saveMicros = 0.0; // how long the last whole save took, 0 when none was seen whole
};

// Starts the save loop, waits until it has started and reported `savesFirst` saves, then waits
// `delayMicroseconds` more (a moment inside the next save), kills it, and reads everything it said.
LoopRun StartSaveAndKill(const std::string& dir, int savesFirst, unsigned delayMicroseconds)
{
    int out[2];
    if (::pipe(out) != 0)
        return {"pipe failed"};
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(VELKORIS_SAVE_LOOP_EXE, VELKORIS_SAVE_LOOP_EXE, dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(out[1]);
    FILE* said = ::fdopen(out[0], "r");
    LoopRun run;
    char line[512];
    auto take = [&run](const char* text) {
        if (std::sscanf(text, "saved %ld", &run.lastSaved) == 1)
            ++run.saves;
    };
    if (std::fgets(line, sizeof line, said))
        run.start = std::string(line, std::strlen(line) - (std::strchr(line, '\n') ? 1 : 0));
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    for (int i = 0; i < savesFirst && run.start.rfind("start", 0) == 0 && std::fgets(line, sizeof line, said);
         ++i)
    {
        take(line);
        const Clock::time_point now = Clock::now();
        run.saveMicros =
            static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
        last = now;
    }
    ::usleep(delayMicroseconds);
    ::kill(pid, SIGKILL);
    while (std::fgets(line, sizeof line, said))
        take(line);
    std::fclose(said);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return run;
}

} // namespace

TEST(SaveKill, EveryStartAfterAKillMidSaveFindsTheLastOrTheNextSave)
{
    constexpr int kills = 150;
    testsupport::TempDir dir;
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> savesFirst(0, 3);
    std::uniform_real_distribution<double> intoTheSave(0.0, 1.0);
    double saveMicros = 2000.0; // how long one save takes here; measured as the test goes

    long expected = 0; // the level the next start must read, or one more
    long saves = 0;
    bool lastMayBeNext = false;
    for (int k = 0; k <= kills; ++k)
    {
        SCOPED_TRACE("start after kill " + std::to_string(k));
        const auto delay = static_cast<unsigned>(intoTheSave(random) * saveMicros);
        const LoopRun run = StartSaveAndKill(dir.String(), savesFirst(random), delay);
        if (run.saveMicros > 0.0)
            saveMicros = run.saveMicros;
        long level = -1;
        ASSERT_EQ(std::sscanf(run.start.c_str(), "start %ld", &level), 1) << run.start;
        if (lastMayBeNext)
            EXPECT_TRUE(level == expected || level == expected + 1)
                << "read " << level << ", saved " << expected;
        else
            EXPECT_EQ(level, expected);
        // Levels only rise, so the next start must read this run's last returned save or the one after it.
        expected = run.lastSaved >= 0 ? run.lastSaved : level;
        lastMayBeNext = true;
        saves += run.saves;
    }
    std::printf("kill test: %d kills during %ld saves; %s\n", kills, saves,
                HasFailure() ? "some starts did NOT find the last save" : "every start found a valid file");
    // How many saves fit before a kill depends on the disk; some must, or no kill hit a save.
    EXPECT_GT(saves, 0) << "the kills must land among saves, not only before the first";
}
