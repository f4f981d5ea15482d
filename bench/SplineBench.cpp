// Cost of the spline package on the roads of a race: an opponent's road laid in one go at set-up, and one
// frame of the player's road while it is being drawn.
#include <algorithm>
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

// One frame of drawing on a long player road: the last control point moves, so the spline is sampled
// and the mesh swept again (one repetition per point). Arg: sample rate.
void BM_PlayerRoadFrame(benchmark::State& state)
{
    Road road;
    road.spline->SetSampleRate(static_cast<int>(state.range(0)));
    const int points = 150;
    for (int i = 0; i < points; ++i)
        road.spline->SetPoint(
            i, engine::SplinePoint::At({std::sin(i * 0.2f) * 4.0f, 0.12f, static_cast<float>(i)}));
    road.mesh->GetChannel(0).count = points;
    float wiggle = 0.0f;
    for (auto _ : state)
    {
        wiggle += 0.01f;
        road.spline->SetPointPosition(points - 1, {wiggle, 0.12f, static_cast<float>(points)});
        road.spline->RebuildImmediate(true);
        benchmark::DoNotOptimize(road.mesh->GetMesh()->vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(road.mesh->GetMesh()->vertices.size());
}
BENCHMARK(BM_PlayerRoadFrame)->Arg(4)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
