// One physics step of a race as the cars make it: n cars of eight kinematic parts each, carried along
// their roads by code, past 40 obstacles, a thin course end and the "EndUp" wall. range(0): cars,
// range(1): speed in units per second (12 the player's cruise, 40 after the course end). The parts are on
// the car layer 10, which does not meet itself (a car's parts never touch each other). Floor: the same
// step with the cars standing still.
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/scene/Frame.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

struct Course
{
    engine::HeadlessEngine headless;
    std::vector<engine::Transform*> cars;

    explicit Course(int carCount)
    {
        engine::Scene& scene = headless.ActiveScene();
        auto box = [&](const char* name, glm::vec3 at, glm::vec3 size, bool trigger, engine::SceneObject* parent) {
            engine::SceneObject& o = scene.Create(name, parent);
            o.transform.localPosition = at;
            o.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = size, .isTrigger = trigger});
            return &o;
        };
        headless.GetEngine().GetSystem<engine::PhysicsWorld>().layers.IgnoreLayerCollision(10, 10);
        box("Ground", {0, -0.5f, 60}, {24, 1, 140}, false, nullptr);
        box("End", {0, 2, 90}, {20, 6, 0.2f}, true, nullptr);
        box("EndUp", {0, 4, 120}, {30, 8, 0.3f}, false, nullptr);
        for (int i = 0; i < 40; ++i)
            box("Obstacle", {-8.0f + static_cast<float>((i * 7) % 17), 0.6f, 14.0f + 2.4f * static_cast<float>(i)},
                {1, 1.2f, 1}, false, nullptr);
        const float starts[] = {0, -3, 3, -6};
        for (int c = 0; c < carCount; ++c)
        {
            engine::SceneObject& car = scene.Create("Car");
            car.transform.localPosition = {starts[c % 4], 0.12f, 0};
            cars.push_back(&car.transform);
            const glm::vec3 parts[][2] = {{{0, 0.35f, 0}, {1, 0.4f, 2}},      {{0, 0.7f, -0.2f}, {0.8f, 0.35f, 1}},
                                          {{-0.5f, 0.2f, -0.65f}, {0.1f, 0.4f, 0.4f}}, {{0.5f, 0.2f, -0.65f}, {0.1f, 0.4f, 0.4f}},
                                          {{-0.5f, 0.2f, 0.65f}, {0.1f, 0.4f, 0.4f}},  {{0.5f, 0.2f, 0.65f}, {0.1f, 0.4f, 0.4f}},
                                          {{0, 0.45f, 1.0f}, {0.9f, 0.1f, 0.1f}},      {{0, 0.45f, -1.0f}, {0.9f, 0.1f, 0.1f}}};
            for (const auto& p : parts)
            {
                engine::SceneObject* part = box("Part", p[0], p[1], false, &car);
                part->SetLayer(10);
                part->Add<engine::RigidBody>(engine::RigidBodyDef{.type = engine::BodyType::Kinematic});
            }
        }
        headless.RunFrames(2);
    }

    void Step(float speed)
    {
        for (engine::Transform* car : cars)
        {
            glm::vec3 p = car->localPosition;
            p.z = p.z > 110.0f ? 0.0f : p.z + speed / 60.0f;
            car->localPosition = p;
        }
        engine::RunFrame(headless.GetEngine());
    }
};

double StepMs(Course& course, float speed, int steps)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        course.Step(speed);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / steps;
}

void BM_PhysicsRaceStep(benchmark::State& state)
{
    const int carCount = static_cast<int>(state.range(0));
    const float speed = static_cast<float>(state.range(1));
    double floorMs = 0.0;
    {
        Course standing(carCount); // one engine at a time
        floorMs = StepMs(standing, 0.0f, 300);
    }
    Course course(carCount);
    for (auto _ : state)
        course.Step(speed);
    state.counters["floor_ms"] = floorMs;
}
BENCHMARK(BM_PhysicsRaceStep)->ArgNames({"cars", "speed"})->Args({4, 12})->Args({4, 40})->Args({2, 12})->Unit(benchmark::kMicrosecond);

} // namespace
