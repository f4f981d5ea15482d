// Cost of the spline package on the roads of a race: an opponent's road laid in one go at set-up, and one
// frame of the player's road while it is being drawn.
#include <algorithm>
#include <chrono>
#include <vector>
#include <cmath>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/scene/Scene.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"

namespace {

struct Road
{
    engine::HeadlessEngine headless;
    engine::SplineComputer* spline = nullptr;
    engine::SplineMesh* mesh = nullptr;

    Road()
    {
        engine::SceneObject& root = headless.ActiveScene().Create("Road");
        spline = &root.Add<engine::SplineComputer>();
        mesh = &root.Add<engine::SplineMesh>();
        mesh->spline = *spline;
    }
};

// The opponent's rule: 1680 steps of 1/60 s forward at 4 units/s, wandering sideways towards a new
// random speed every simulated second; a control point every 5 units, the last one on the moving point.
void LayOpponentRoad(Road& road, engine::Random& random)
{
    engine::SplineComputer& spline = *road.spline;
    spline.updateMode = engine::SplineUpdateMode::Auto;
    spline.SetPoints({});
    spline.SetSampleRate(4);
    const float dt = 1.0f / 60.0f;
    glm::vec3 point{0.0f, 0.112f, 0.0f};
    float leftRight = 0.0f, leftRightNow = 0.0f, lrTime = 0.0f;
    engine::SplinePoint sp;
    sp.normal = {0.0f, 1.0f, 0.0f};
    sp.size = 1.0f;
    glm::vec3 lastCommit{0.0f};
    int count = 0;
    auto commit = [&] {
        lastCommit = point;
        sp.SetPosition(point);
        spline.SetPoint(count++, sp);
        road.mesh->GetChannel(0).count = 5 * count;
    };
    commit();
    commit();
    for (int step = 0; step < 1680; ++step)
    {
        const float change = 8.0f * dt;
        leftRightNow += std::clamp(leftRight - leftRightNow, -change, change);
        point += glm::vec3(leftRightNow, 0.0f, 4.0f) * dt;
        point.x = std::clamp(point.x, -9.0f, 9.0f);
        lrTime += dt;
        if (lrTime >= 1.0f)
        {
            leftRight = random.Range(-6.0f, 6.0f);
            lrTime = 0.0f;
        }
        if (glm::distance(lastCommit, point) >= 5.0f)
            commit();
        else
        {
            sp.SetPosition(point);
            spline.SetPoint(count - 1, sp);
        }
    }
    spline.updateMode = engine::SplineUpdateMode::None;
    spline.Rebuild();
    spline.RebuildImmediate(true);
}

void BM_OpponentRoad(benchmark::State& state)
{
    Road road;
    for (auto _ : state)
    {
        engine::Random random(7); // the same road every time
        LayOpponentRoad(road, random);
        benchmark::DoNotOptimize(road.mesh->GetMesh()->vertices.data());
    }
    state.counters["points"] = road.spline->PointCount();
    state.counters["vertices"] = static_cast<double>(road.mesh->GetMesh()->vertices.size());
}
BENCHMARK(BM_OpponentRoad)->Unit(benchmark::kMicrosecond);

// The player's road while it is drawn: `points` committed a unit apart along a wandering line, the last
// control point on the pen; each frame the pen moves and every third frame commits a new point (one mesh
// repetition per point). Laid again every 30 frames, untimed, so the road stays near its size.
struct PlayerRoad
{
    Road road;
    int base = 0;
    int points = 0;
    int frame = 0;

    explicit PlayerRoad(int n) : base(n) { Reset(); }

    static glm::vec3 Along(float i) { return {std::sin(i * 0.2f) * 4.0f, 0.12f, i}; }

    void Reset()
    {
        std::vector<engine::SplinePoint> laid;
        for (int i = 0; i < base; ++i)
            laid.push_back(engine::SplinePoint::At(Along(static_cast<float>(i))));
        road.spline->updateMode = engine::SplineUpdateMode::Auto;
        road.spline->SetSampleRate(4);
        road.spline->SetPoints(laid);
        road.mesh->GetChannel(0).count = base;
        road.spline->RebuildImmediate(true);
        points = base;
        frame = 0;
    }

    // One frame of drawing, as the road's late update and the frame's spline pass do it.
    void Frame()
    {
        ++frame;
        if (frame % 3 == 0)
        {
            ++points;
            road.mesh->GetChannel(0).count = points;
        }
        const float pen = static_cast<float>(points - 1) + 0.3f * static_cast<float>(frame % 3);
        road.spline->SetPoint(points - 1, engine::SplinePoint::At(Along(pen)));
        road.spline->RebuildImmediate(true);
    }
};

double MicrosecondsPerFrame(int points, int frames)
{
    PlayerRoad road(points);
    double total = 0.0;
    for (int f = 0; f < frames; ++f)
    {
        if (road.frame == 30)
            road.Reset();
        const auto t0 = std::chrono::steady_clock::now();
        road.Frame();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
    return total / frames;
}

// One frame of drawing on a player road of range(0) points. Only the road's end is swept again, so the
// cost must hardly grow with the road: counters floor_us, the 40-point road's frame measured in the same
// run, and ratio, this frame over it (goal: at most 1.5 at 400 points).
void BM_PlayerRoadFrame(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const double floorUs = MicrosecondsPerFrame(40, 3000);
    PlayerRoad road(points);
    double timed = 0.0;
    for (auto _ : state)
    {
        if (road.frame == 30)
        {
            state.PauseTiming();
            road.Reset();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        road.Frame();
        timed += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(road.road.mesh->GetMesh()->vertices.data());
    }
    const double us = timed / std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["floor_us"] = floorUs;
    state.counters["ratio"] = us / floorUs;
    state.counters["vertices"] = static_cast<double>(road.road.mesh->GetMesh()->vertices.size());
}
BENCHMARK(BM_PlayerRoadFrame)->Arg(40)->Arg(150)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace
