// Cost of the engine's own frame work: hook passes over many components, routines and delayed calls.
#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/headless/HeadlessEngine.h"

namespace {
struct Spinner : engine::Component
{
    // Scaled by frame time, so the turn rate is 90 a second whatever the frame length: 1.5 in 1/60
    // s.
    void OnUpdate() override { GetTransform().Rotate({0.0f, 90.0f * GetTime().deltaTime, 0.0f}); }
};

engine::Routine Ticker()
{
    // Never finishes by itself, so the routines keep waking throughout the measurement.
    for (;;)
        co_await engine::WaitForSeconds(0.1f);
}

void BM_FrameWithComponents(benchmark::State& state)
{
    engine::HeadlessEngine h;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        engine::SceneObject& root = h.ActiveScene().Create("spinner");
        h.ActiveScene().Create("child", root);
        Spinner& s = root.Add<Spinner>();
        // From i = 0, one in ten: 10 routines for 100 spinners, 100 for 1000.
        if (i % 10 == 0)
            s.StartRoutine(Ticker());
    }
    for (auto _ : state)
        engine::RunFrame(h.GetEngine());
    // Items are spinners times frames; the bare children are not counted.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000);

void BM_StateHash(benchmark::State& state)
{
    engine::HeadlessEngine h;
    for (int i = 0; i < 1000; ++i)
        h.ActiveScene().Create("o").Add<Spinner>();
    // No frame runs between passes; DoNotOptimize keeps the unused hash from being dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(h.StateHash());
}
BENCHMARK(BM_StateHash);
} // namespace
