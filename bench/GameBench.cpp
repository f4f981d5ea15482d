// CPU cost of the game's own scene changes, headless (fixed 1/60 s frames, no GPU): the panel button's
// reload into the next level, and scene 1's set-up. Each prints its figure with a floor measured in the
// same run: the same number of frames of the level standing still.
//
//   velkoris_bench --benchmark_filter='LevelReload|RaceSetUp'
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/BenchWindow.h"
#include "engine/scene/Frame.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Content.h"
#include "game/race/DrawScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"
#include "game/shell/Fade.h"
#include "game/shell/GameScript.h"
#include "game/shell/ResetProcessStatics.h"
#include "game/shell/SA.h"
#include "game/ui/ButtonScript.h"

namespace {

using StandardAssets::Fade;
using StandardAssets::ButtonScript;
using StandardAssets::GameScript;

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The game from its first scene to the menu of scene 1, on a data folder of its own.
struct Game
{
    std::filesystem::path dir;
    std::unique_ptr<engine::HeadlessEngine> headless;
    bool ok = false;

    explicit Game(int level = 0)
    {
        StandardAssets::ResetProcessStatics();
        StandardAssets::SA::Hide::startLevel = level;
        dir = std::filesystem::temp_directory_path() / ("velkoris-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        headless = std::make_unique<engine::HeadlessEngine>();
        headless->Services().dataPath = dir.string();
        content::RegisterContent(headless->GetEngine());
        headless->LoadScene(0);
        ok = headless->RunUntil([&] { return headless->GetEngine().scenes.ActiveIndex() == 1; }, 600) &&
             MenuReady();
    }
    ~Game()
    {
        headless.reset();
        StandardAssets::ResetProcessStatics();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    bool MenuReady()
    {
        return headless->RunUntil([] { return Fade::scr && !Fade::scr->animate; }, 240);
    }
    // Starts the level with a tap on the sky and wins it; the win panel's content has popped in.
    engine::SceneObject* WinLevel()
    {
        headless->Tap({100, 700});
        StandardAssets::SA::End(true, 0);
        headless->RunFrames(40);
        if (!GameScript::scr || !GameScript::scr->currentVersion.winPanel)
            return nullptr;
        ButtonScript* next = GameScript::scr->currentVersion.winPanel->GetInChildren<ButtonScript>();
        return next ? &next->Object() : nullptr;
    }
    static glm::vec2 CentreOf(engine::SceneObject& obj)
    {
        const engine::Rect r = obj.Get<engine::RectTransform>()->WorldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // CPU time of `frames` frames of the scene as it stands.
    double StandingMs(int frames)
    {
        const double t0 = ThreadCpuMs();
        headless->RunFrames(frames);
        return ThreadCpuMs() - t0;
    }
};

// Plays the level's start as a player would: a tap, drags up the screen until the drawing is done, the
// countdown, then the finger held from "GO!" until every car drives. False (with why) when it cannot.
bool DriveIntoRace(Game& game, std::string& why)
{
    engine::HeadlessEngine& h = *game.headless;
    h.Tap({100, 700});
    GameManager* manager = GameManager::scr;
    PlayerScript* me = manager ? manager->GetPlayerMe().Get() : nullptr;
    if (!me || !me->draw)
    {
        why = "no player racer";
        return false;
    }
    for (int drag = 0; drag < 12 && !me->draw->IsEnd(); ++drag)
    {
        h.Drag({360, 300}, {360, 1000}, 40);
        h.RunFrames(20); // the draw point closes in; the ramp may run out
    }
    if (!h.RunUntil([&] { return me->draw->IsEnd(); }, 600))
    {
        why = "the drawing never ended";
        return false;
    }
    if (!h.RunUntil([&] { return me->follow && me->follow->CanMove(); }, 600))
    {
        why = "no GO";
        return false;
    }
    h.Press({360, 640});
    h.RunFrames(40); // every car up to speed
    for (const engine::Ref<PlayerScript>& p : manager->GetPlayers())
        if (!p || !p->follow || p->follow->speedNow <= 0.0f)
        {
            why = "a car stands";
            return false;
        }
    return true;
}

// One frame of a race, headless, mid-race with every car driving (the player's finger held): the game's
// logic and physics (goal: at most 0.3 ms for four racers). range(0): 2 or 4 racers (levels 1 and 3).
// Floor: a frame of the menu before the level starts, measured in the same run.
void BM_RaceFrame(benchmark::State& state)
{
    const int racers = static_cast<int>(state.range(0));
    double floorMs = 0.0;
    {
        Game menu(racers == 4 ? 2 : 0); // one engine at a time
        floorMs = menu.StandingMs(120) / 120.0;
    }
    Game game(racers == 4 ? 2 : 0);
    std::string why;
    if (!game.ok || !DriveIntoRace(game, why))
    {
        bench::FailRepetition(state, game.ok ? why : "the game did not reach its menu");
        return;
    }
    if (static_cast<int>(GameManager::scr->GetPlayers().size()) != racers)
    {
        bench::FailRepetition(state, "not the number of racers asked for");
        return;
    }
    // 3 x 120 frames: six seconds of the race, the cars still on their roads.
    for (auto _ : state)
    {
        const double t0 = ThreadCpuMs();
        engine::RunFrame(game.headless->GetEngine());
        state.SetIterationTime((ThreadCpuMs() - t0) / 1e3);
    }
    state.counters["floor_ms"] = floorMs;
}
BENCHMARK(BM_RaceFrame)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(3)->ReportAggregatesOnly(true);

// From the tap on the win panel's button (the fade out, the reload, the fade in) to the first frame of the
// next level, in CPU time (goal: at most 30 ms). Counters: frames it took, the longest frame, floor_ms (as
// many frames of the won level standing still) and ratio.
void BM_LevelReload(benchmark::State& state)
{
    Game game;
    if (!game.ok)
    {
        bench::FailRepetition(state, "the game did not reach its menu");
        return;
    }
    double longest = 0.0, floorMs = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        engine::SceneObject* next = game.WinLevel();
        if (!next)
        {
            state.SkipWithError("no win panel button");
            return;
        }
        const uint64_t old = GameScript::scr->Object().Id();
        game.headless->Press(Game::CentreOf(*next));
        const double t0 = ThreadCpuMs();
        game.headless->RunFrames(1);
        game.headless->Release(Game::CentreOf(*next));
        int n = 1;
        double last = ThreadCpuMs();
        longest = std::max(longest, last - t0);
        // Until the next level's scene exists, then its first frame.
        bool loaded = false;
        for (; n < 600 && !loaded; ++n)
        {
            engine::RunFrame(game.headless->GetEngine());
            loaded = GameScript::scr && GameScript::scr->Object().Id() != old;
            const double now = ThreadCpuMs();
            longest = std::max(longest, now - last);
            last = now;
        }
        engine::RunFrame(game.headless->GetEngine());
        ++n;
        const double now = ThreadCpuMs();
        longest = std::max(longest, now - last);
        state.SetIterationTime((now - t0) / 1e3);
        frames = n;
        if (!loaded)
        {
            state.SkipWithError("the next level never came");
            return;
        }
        state.PauseTiming();
        game.MenuReady();
        floorMs = game.StandingMs(n);
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["longest_frame_ms"] = longest;
    state.counters["floor_ms"] = floorMs;
}
BENCHMARK(BM_LevelReload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(3)->ReportAggregatesOnly(true);

// Scene 1 built and its first frame run: what the level's set-up costs (the racers, the course and the
// scenery as the scene holds them). Floor: a frame of the scene once it stands.
void BM_RaceSetUp(benchmark::State& state)
{
    Game game(2); // the third level: four racers
    if (!game.ok)
    {
        bench::FailRepetition(state, "the game did not reach its menu");
        return;
    }
    double floorMs = 0.0;
    for (auto _ : state)
    {
        const double t0 = ThreadCpuMs();
        game.headless->GetEngine().scenes.LoadNow(1);
        engine::RunFrame(game.headless->GetEngine());
        state.SetIterationTime((ThreadCpuMs() - t0) / 1e3);
        state.PauseTiming();
        game.MenuReady();
        floorMs = game.StandingMs(10) / 10.0;
        state.ResumeTiming();
    }
    state.counters["floor_ms"] = floorMs;
    state.counters["objects"] = static_cast<double>(game.headless->GetEngine().scene.ObjectCount());
}
BENCHMARK(BM_RaceSetUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
