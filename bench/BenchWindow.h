#pragma once
// What a window benchmark does when its hidden window does not open: tries again a few times (the display
// may turn one connection away under load), and when it still cannot, fails that benchmark alone while
// the others run on. Google Benchmark (1.7) computes statistics over a benchmark's repetitions when two
// or more of them ran, and there it stops the whole program in two ways: when a repetition ran another
// number of iterations than the first (one that gave up before its loop counts none, so the loop is still
// entered; it ends at once after the error), and when the first repetition failed (its report has no
// statistics to compute; the program crashes). So once a repetition of a benchmark has failed, all its
// later ones fail too: there are then never two that ran, and no statistics to compute.
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

namespace bench {

/// Benchmarks (by the key their callers give: name and arguments) with a failed repetition.
inline std::set<std::string>& Failed()
{
    static std::set<std::string> failed;
    return failed;
}

/// Fails this repetition of the benchmark `key` with `why`, and its later repetitions with it.
inline void FailRepetition(benchmark::State& state, const std::string& why, const std::string& key = {})
{
    if (!key.empty())
        Failed().insert(key);
    state.SkipWithError(why.c_str());
    for (auto _ : state)
    {
    }
}

/// `open(error)` until it returns true, at most `tries` times, a little longer apart each time. False
/// (the repetition failed with the last error) when it never did, or when an earlier repetition of the
/// benchmark `key` failed.
template <class Open> bool OpenOrFail(benchmark::State& state, const std::string& key, Open&& open, int tries = 4)
{
    if (Failed().count(key))
    {
        FailRepetition(state, "the window did not open in an earlier repetition", key);
        return false;
    }
    std::string error;
    for (int i = 0; i < tries; ++i)
    {
        error.clear();
        if (open(error))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100 * (i + 1)));
    }
    FailRepetition(state, "the window did not open (" + std::to_string(tries) + " tries): " + error, key);
    return false;
}

/// A benchmark's key: its name and arguments.
inline std::string Key(const char* name, std::initializer_list<int64_t> args = {})
{
    std::string key = name;
    for (int64_t a : args)
        key += "/" + std::to_string(a);
    return key;
}

} // namespace bench
