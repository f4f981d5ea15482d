// A window benchmark whose window does not open tries again, and when it never does fails that benchmark
// alone: the other benchmarks still run and report, and Google Benchmark's statistics over the repetitions
// do not stop the program (they did when a repetition gave up before its loop, or the first one failed).
#ifdef VELKORIS_HAS_BENCHMARK
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include "bench/BenchWindow.h"

namespace {
struct Seen
{
    std::string name;
    bool aggregate;
    bool error;
    std::string message;
};

class Collect : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            seen.push_back({r.benchmark_name(), r.run_type == Run::RT_Aggregate, r.error_occurred, r.error_message});
    }
    std::vector<Seen> seen;
};

TEST(BenchWindow, AWindowThatNeverOpensFailsItsRepetitionAloneAndTheRunFinishes)
{
    static int repetition = 0; // of the flaky benchmark
    static int opens = 0;      // its tries to open
    static int recoveringTries = 0;
    benchmark::RegisterBenchmark("WindowTest/NeverOpensInItsSecondRepetition", [](benchmark::State& state) {
        const int mine = repetition++;
        if (!bench::OpenOrFail(state, "never", [&](std::string& error) {
                ++opens;
                error = "no display";
                return mine != 1;
            }, 2))
            return;
        for (auto _ : state)
            benchmark::DoNotOptimize(mine);
    })->Repetitions(3)->Iterations(50);
    benchmark::RegisterBenchmark("WindowTest/OpensOnTheThirdTry", [](benchmark::State& state) {
        int tries = 0;
        if (!bench::OpenOrFail(state, "third", [&](std::string&) { return ++tries >= 3; }))
            return;
        recoveringTries += tries;
        for (auto _ : state)
            benchmark::DoNotOptimize(tries);
    })->Repetitions(2)->Iterations(50);
    // A failed first repetition (here while it searches for its count of iterations) fails the later ones
    // too, though their windows would open.
    static int searching = 0;
    benchmark::RegisterBenchmark("WindowTest/FailsFirstWithoutAFixedCount", [](benchmark::State& state) {
        const int mine = searching++;
        if (!bench::OpenOrFail(state, "first", [&](std::string&) { return mine > 0; }, 1))
            return;
        for (auto _ : state)
            benchmark::DoNotOptimize(mine);
    })->Repetitions(3);

    int argc = 3;
    char arg0[] = "bench", arg1[] = "--benchmark_filter=WindowTest/", arg2[] = "--benchmark_min_time=0.001";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto count = [&](const std::string& name, bool aggregate, bool error) {
        int n = 0;
        for (const Seen& s : reporter.seen)
            n += s.name.rfind(name, 0) == 0 && s.aggregate == aggregate && s.error == error;
        return n;
    };
    // Its third repetition fails with the second: there are never statistics over a failed benchmark.
    EXPECT_EQ(count("WindowTest/NeverOpensInItsSecondRepetition", false, false), 1);
    EXPECT_EQ(count("WindowTest/NeverOpensInItsSecondRepetition", false, true), 2);
    EXPECT_EQ(opens, 3) << "one try, two, and the third repetition tried none";
    EXPECT_GT(count("WindowTest/OpensOnTheThirdTry", true, false), 0) << "statistics of one that ran";
    for (const Seen& s : reporter.seen)
    {
        if (s.error)
        {
            EXPECT_EQ(s.message.rfind("the window did not open", 0), 0u) << s.message;
        }
    }
    EXPECT_EQ(count("WindowTest/OpensOnTheThirdTry", false, false), 2);
    EXPECT_EQ(count("WindowTest/OpensOnTheThirdTry", false, true), 0);
    EXPECT_EQ(recoveringTries, 6);
    EXPECT_EQ(count("WindowTest/FailsFirstWithoutAFixedCount", false, false), 0);
    EXPECT_EQ(count("WindowTest/FailsFirstWithoutAFixedCount", false, true), 3);
    EXPECT_EQ(searching, 3) << "one call a repetition: the failed search ends at once";
}
} // namespace
#endif
