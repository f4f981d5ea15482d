// Frame cost of the renderer at 720 x 1280 in a hidden window, each beside the floor measured in the same
// benchmark: the empty frame (clear, one quad, swap). glFinish before the clock stops, so the GPU's work
// (llvmpipe's threads here) counts. Counters: floor_ms, the empty frame; ratio, this frame over it.
//
//   velkoris_bench --benchmark_filter=Render     5 repetitions each; median, min and max reported
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <cmath>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "bench/BenchWindow.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/gl/FontLibrary.h"
#include "engine/gl/GlRenderer.h"
#include "tests/showcase/RenderShowcase.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/shell/ResetProcessStatics.h"
#include "game/shell/SA.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Window
{
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::Engine> eng;
    // `dataDir` given: the game's own scenes run in it, each frame counted as 1/60 s.
    // `key`: the benchmark's name and arguments (bench::Key).
    bool Open(benchmark::State& state, const std::string& key, const std::string& dataDir = {})
    {
        // Drawn straight into the window, as the game draws.
        const bool opened = bench::OpenOrFail(state, key, [&](std::string& error) {
            platform.reset();
            platform = std::make_unique<engine::SdlPlatform>(
                engine::SdlPlatformDef{.dataDir = dataDir,
                                       .visible = false,
                                       .pace = false,
                                       .audio = false,
                                       .frameSeconds = dataDir.empty() ? 0.0 : 1.0 / 60,
                                       .keepFrame = false});
            return platform->Open(&error);
        });
        if (!opened)
        {
            platform.reset();
            return false;
        }
        eng = std::make_unique<engine::Engine>(*platform);
        platform->Install(*eng);
        eng->screen.width = 720;
        eng->screen.height = 1280;
        return true;
    }
    // The game's own quality on a phone with enough memory: 2x multisampling, a 2048 texel shadow map.
    void GameQuality()
    {
        engine::QualitySettings& q = eng->GetSystem<engine::QualitySettings>();
        q.antiAliasing = 2;
        q.shadowResolution = engine::ShadowResolution::High;
        q.shadows = engine::ShadowQuality::HardOnly;
        q.shadowDistance = 100.0f;
        q.vSyncCount = 0;
    }
    void EmptyFrame()
    {
        platform->RenderEmpty();
        glFinish();
    }
    void Frame()
    {
        platform->Render(*eng);
        glFinish();
    }
    // The floor, measured in the same window just before the figure.
    double FloorMs()
    {
        for (int i = 0; i < 5; ++i)
            EmptyFrame();
        const int frames = 30;
        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < frames; ++i)
            EmptyFrame();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
    }
};

// Times the loop itself so the ratio to the floor can be a counter of the same run.
template <class Body> void MeasureAgainstFloor(benchmark::State& state, Window& w, Body&& body)
{
    // Taken once the caller has built its scene and set the quality, but before that scene is
    // drawn for the first time.
    const double floorMs = w.FloorMs();
    body(); // first frame: uploads and shader variants
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state)
        body();
    // The clock spans the whole loop, so this is a mean per iteration; the max keeps the divisor
    // from being zero. 200 iterations in 1000 ms give 5 ms, and over a floor of 0.5 ms a ratio of
    // 10.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() /
                      std::max<double>(1, state.iterations());
    // The library aggregates each counter separately over the repetitions, so the smallest ratio
    // need not come from the repetition with the smallest frame time.
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = ms / floorMs;
}

// Makes a new material on each call. Objects share one only where the caller keeps the pointer, as
// BuildRaceStandIn does for the tyres and the glass.
std::shared_ptr<engine::Material> Flat(const char* name, engine::Color c)
{
    return std::make_shared<engine::Material>(name, c);
}

// A road as the race draws one: a flat band of `points` cross-sections along a wandering line, its top
// (sub-mesh 0) and sides (sub-mesh 1).
std::shared_ptr<engine::Mesh> Road(int points, float x0, float phase)
{
    auto mesh = std::make_shared<engine::Mesh>();
    const float halfWidth = 1.2f, thickness = 0.2f, length = 112.0f;
    std::vector<uint32_t> top, sides;
    for (int i = 0; i < points; ++i)
    {
        // Dividing by points - 1 puts the last cross-section exactly at z = 112, so at least two
        // points are needed. With 150 points they lie about 0.75 units apart.
        const float z = length * static_cast<float>(i) / static_cast<float>(points - 1);
        // Swings 1.5 units to either side of x0, one full wave taking about 78.5 units of z; phase
        // shifts the wave so that roads differ.
        const float x = x0 + 1.5f * std::sin(z * 0.08f + phase);
        // The order is fixed: top left, top right, bottom left, bottom right. The index lists
        // below reach these corners as offsets 0 to 3 from the start of a cross-section.
        mesh->vertices.insert(mesh->vertices.end(), {{x - halfWidth, 0.0f, z},
                                                     {x + halfWidth, 0.0f, z},
                                                     {x - halfWidth, -thickness, z},
                                                     {x + halfWidth, -thickness, z}});
        // Triangles join a cross-section to the one before it, so the first adds none and 150
        // points make 149 segments.
        if (i == 0)
            continue;
        // First vertices of the previous and the current cross-section. At i = 1 they are 0 and 4,
        // which makes the top triangles 0, 4, 1 and 1, 4, 5.
        const uint32_t a = static_cast<uint32_t>(4 * (i - 1)), b = static_cast<uint32_t>(4 * i);
        top.insert(top.end(), {a, b, a + 1, a + 1, b, b + 1});
        // Left side first, then right, wound so that both face outwards by the right-hand rule.
        // The underside gets no triangles.
        sides.insert(sides.end(), {a + 2, b + 2, a, a, b + 2, b, a + 1, b + 1, a + 3, a + 3, b + 1, b + 3});
    }
    mesh->AddSubMesh(top);
    mesh->AddSubMesh(sides);
    // Normals and bounds are derived from the geometry, so they come after the last vertex and
    // sub-mesh.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Pointers into the scene, not owned: they hold only as long as the scene keeps these objects.
// BuildRaceStandIn fills them and MoveRace uses them each frame.
struct RaceStandIn
{
    std::vector<engine::Transform*> cars;
    engine::Transform* camera = nullptr;
};

// What a race frame shows until the race itself can be loaded here: the course ground, four drawn roads
// of 150 points, four cars (body, cabin, four wheels), 40 obstacles, 400 particles and a small interface.
RaceStandIn BuildRaceStandIn(engine::Scene& scene)
{
    using namespace engine;
    RaceStandIn race;
    RenderSettings& settings = scene.GetEngine().GetSystem<RenderSettings>();
    settings.ambientLight = {0.45f, 0.45f, 0.5f, 1.0f};

    SceneObject& cam = scene.Create("Main Camera");
    cam.tag = "MainCamera";
    Camera& camera = cam.Add<Camera>();
    camera.fieldOfView = 60.0f;
    camera.clearColor = {0.5f, 0.75f, 0.95f, 1.0f};
    race.camera = &cam.transform;

    SceneObject& sun = scene.Create("Sun");
    sun.transform.SetEulerAngles({50.0f, -30.0f, 0.0f});
    Light& light = sun.Add<Light>();
    light.type = LightType::Directional;
    light.shadows = LightShadows::Hard;
    light.shadowStrength = 0.6f;

    SceneObject& ground = scene.Create("Ground");
    ground.transform.SetPosition({0.0f, -0.5f, 60.0f});
    ground.transform.localScale = {24.0f, 1.0f, 140.0f};
    ground.Add<MeshRenderer>(Primitives::Cube(), Flat("Ground", {0.5f, 0.8f, 0.45f, 1.0f}));

    // Index i ties together a road, its car and the body colour; starts[i] is both the line the
    // road swings about and the car's x.
    const float starts[] = {0.0f, -3.0f, 3.0f, -6.0f};
    const Color bodies[] = {
        {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.6f, 0.3f, 0.8f, 1}};
    // One cube mesh serves all car bodies, cabins and a third of the obstacles, and one cylinder
    // all 16 wheels, so these objects differ by transform and material, not by geometry.
    std::shared_ptr<Mesh> cube = Primitives::Cube();
    std::shared_ptr<Mesh> wheel = Primitives::Cylinder(16);
    auto tyre = Flat("Tyre", {0.1f, 0.1f, 0.1f, 1.0f});
    auto glass = Flat("Glass", {0.7f, 0.85f, 0.95f, 1.0f});
    for (int i = 0; i < 4; ++i)
    {
        SceneObject& road = scene.Create("Road");
        MeshRenderer& r = road.Add<MeshRenderer>(Road(150, starts[i], static_cast<float>(i)),
                                                 Flat("RoadTop", {0.4f, 0.4f, 0.45f, 1.0f}));
        // The second material is for sub-mesh 1, the road's sides; the constructor above took only
        // the one for the top.
        r.materials.push_back(Flat("RoadSide", {0.3f, 0.3f, 0.35f, 1.0f}));

        SceneObject& car = scene.Create("Car");
        car.transform.SetPosition({starts[i], 0.12f, 10.0f});
        race.cars.push_back(&car.transform);
        SceneObject& body = scene.Create("Body", car);
        body.transform.localPosition = {0.0f, 0.35f, 0.0f};
        body.transform.localScale = {1.0f, 0.4f, 2.0f};
        body.Add<MeshRenderer>(cube, Flat("Body", bodies[i]));
        SceneObject& cabin = scene.Create("Cabin", car);
        cabin.transform.localPosition = {0.0f, 0.7f, -0.2f};
        cabin.transform.localScale = {0.8f, 0.35f, 1.0f};
        cabin.Add<MeshRenderer>(cube, glass);
        for (int w = 0; w < 4; ++w)
        {
            SceneObject& wh = scene.Create("Wheel", car);
            // The lowest bit of w picks the side and w / 2 the end: w = 0 gives (-0.5, -0.65), w =
            // 3 gives (0.5, 0.65).
            wh.transform.localPosition = {w % 2 ? 0.5f : -0.5f, 0.2f, w / 2 ? 0.65f : -0.65f};
            // A quarter turn about z lays the local y axis across the car, so the 0.1 scale in y
            // becomes the wheel's thickness.
            wh.transform.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
            wh.transform.localScale = {0.4f, 0.1f, 0.4f};
            wh.Add<MeshRenderer>(wheel, tyre);
        }
    }

    std::shared_ptr<Mesh> shapes[] = {cube, Primitives::Cylinder(), Primitives::Sphere()};
    for (int i = 0; i < 40; ++i)
    {
        SceneObject& o = scene.Create("Obstacle");
        // Runs from 14 to 107.6 for i = 39, which stays within the 112 units of road.
        const float z = 14.0f + 2.4f * static_cast<float>(i);
        // Scatters x over -8 to 8 without random numbers, so each run draws the same picture. As 7
        // and 17 share no factor, 17 obstacles in a row get different places; i = 3 gives 21 % 17
        // = 4, so x = -4.
        o.transform.SetPosition({-8.0f + static_cast<float>((i * 7) % 17), 0.6f, z});
        o.transform.localScale = {1.0f + 0.3f * static_cast<float>(i % 3), 1.2f, 1.0f};
        // Each obstacle has its own material, its green running from 0.5 to 0.89, so the frame
        // carries 40 materials here rather than one shared.
        o.Add<MeshRenderer>(shapes[i % 3],
                            Flat("Obstacle", {0.9f, 0.5f + 0.01f * static_cast<float>(i), 0.1f, 1}));
    }

    SceneObject& sparks = scene.Create("Sparks");
    sparks.transform.SetPosition({0.0f, 1.0f, 16.0f});
    ParticleSystem& ps = sparks.Add<ParticleSystem>();
    ps.main.startSize = 0.3f;
    ps.main.startSpeed = 0.0f;
    // Together with zero speed and emission switched off, the long life keeps the load steady: the
    // 400 particles emitted below neither run out nor grow in number during a measurement.
    ps.main.startLifetime = 1000.0f;
    ps.main.maxParticles = 1000;
    ps.emission.enabled = false;
    ps.Emit(400);
    ps.Stop(false);

    SceneObject& canvasObj = scene.Create("Canvas");
    canvasObj.Add<Canvas>();
    CanvasScaler& scaler = canvasObj.Add<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Equal to the screen size set in Window::Open, so the positions and sizes below correspond to
    // pixels.
    scaler.referenceResolution = {720.0f, 1280.0f};
    auto place = [&](const char* name, glm::vec2 pos, glm::vec2 size) -> SceneObject& {
        SceneObject& obj = scene.Create(name, canvasObj);
        RectTransform& rt = obj.Add<RectTransform>();
        // Both anchors and the pivot share one corner, so pos is the offset from that corner of
        // the canvas and size the full size.
        rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
        rt.pivot = {0.0f, 0.0f};
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return obj;
    };
    place("InkBar", {40.0f, 400.0f}, {40.0f, 420.0f}).Add<Image>().color = {1.0f, 1.0f, 1.0f, 0.6f};
    // Inset by 4 on each side of InkBar: 40 + 4 = 44 for x, 40 - 8 = 32 for the width.
    Image& fill = place("InkFill", {44.0f, 404.0f}, {32.0f, 412.0f}).Add<Image>();
    fill.color = {0.2f, 0.6f, 1.0f, 1.0f};
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Vertical;
    fill.fillAmount = 0.6f;
    Text& placeText = place("Place", {560.0f, 1140.0f}, {140.0f, 100.0f}).Add<Text>();
    placeText.text = "2nd";
    placeText.fontSize = 64;
    placeText.alignment = TextAnchor::MiddleCenter;
    return race;
}

// Mid-race: cars move on, the camera follows, so every frame is a new picture.
void MoveRace(RaceStandIn& race, int64_t frame)
{
    // Time comes from the frame number, not a clock, so a slow machine draws the same frames. It
    // starts again every 600 frames, before the cars run off the road: the furthest z is about
    // 71.4.
    const float t = static_cast<float>(frame % 600) / 60.0f;
    for (size_t i = 0; i < race.cars.size(); ++i)
    {
        glm::vec3 p = race.cars[i]->Position();
        // Set from t rather than added to, so nothing drifts; the last term staggers the cars by
        // half a unit.
        p.z = 10.0f + 6.0f * t + 0.5f * static_cast<float>(i);
        race.cars[i]->SetPosition(p);
    }
    // The position goes first because LookAt turns the camera from where it stands. The target
    // stays 12 units ahead in z.
    race.camera->SetPosition({0.0f, 6.0f, 4.0f + 6.0f * t});
    race.camera->LookAt({0.0f, 0.0f, 16.0f + 6.0f * t});
}

void BM_RenderEmptyFrame(benchmark::State& state)
{
    Window w;
    if (!w.Open(state, bench::Key(__func__)))
        return;
    for (auto _ : state)
        w.EmptyFrame();
}

void BM_RenderShowcaseFrame(benchmark::State& state)
{
    Window w;
    if (!w.Open(state, bench::Key(__func__, {state.range(0)})))
        return;
    engine::RenderShowcase::Build(w.eng->scene);
    if (state.range(0) == 1)
        w.GameQuality();
    int64_t frame = 0;
    engine::Transform* box = nullptr;
    for (engine::SceneObject* o : w.eng->scene.RootObjects())
        if (o->name == "Box")
            box = &o->transform;
    // The box turns, so no frame repeats the last one.
    MeasureAgainstFloor(state, w, [&] {
        box->SetEulerAngles({0.0f, static_cast<float>(++frame % 360), 0.0f});
        w.Frame();
    });
}

// The game's quality, range(0) 0 without shadows, range(1) the multisampling (the game's is 2).
void BM_RenderRaceFrame(benchmark::State& state)
{
    Window w;
    if (!w.Open(state, bench::Key(__func__, {state.range(0), state.range(1)})))
        return;
    w.GameQuality();
    if (state.range(0) == 0)
        w.eng->GetSystem<engine::QualitySettings>().shadows = engine::ShadowQuality::Disable;
    w.eng->GetSystem<engine::QualitySettings>().antiAliasing = static_cast<int>(state.range(1));
    RaceStandIn race = BuildRaceStandIn(w.eng->scene);
    int64_t frame = 0;
    MeasureAgainstFloor(state, w, [&] {
        MoveRace(race, ++frame);
        w.Frame();
    });
}

// Receives one value per repetition. The vector must not be empty, as the iterator is dereferenced
// unchecked; the same holds for Max.
double Min(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v)
{
    return *std::max_element(v.begin(), v.end());
}

// Opens the window of `w` in `dir` and runs the game to scene 1 of the four-racer level, as the game sets
// it up (the racers with their roads, the course, the scenery, the race interface, the motion blur).
bool OpenRaceScene(benchmark::State& state, Window& w, const std::string& key,
                   const std::filesystem::path& dir)
{
    if (!w.Open(state, key, dir.string()))
        return false;
    content::RegisterContent(*w.eng);
    w.eng->scenes.LoadNow(0);
    for (int i = 0; i < 600 && w.eng->scenes.ActiveIndex() != 1; ++i)
        engine::RunFrame(*w.eng);
    for (int i = 0; i < 120; ++i) // the fade in and the start-up checks
        engine::RunFrame(*w.eng);
    if (w.eng->scenes.ActiveIndex() == 1)
        return true;
    bench::FailRepetition(state, "the game did not reach its race scene", key);
    return false;
}

// Runs `body(w)` in the race scene of a fresh process state and data folder, and cleans up after it.
template <class Body> void InRaceScene(benchmark::State& state, const std::string& key, Body&& body)
{
    StandardAssets::ResetProcessStatics();
    StandardAssets::SA::Hide::startLevel = 2;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velkoris-render-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        Window w;
        if (OpenRaceScene(state, w, key, dir))
            body(w);
        else if (!w.platform)
        {
            StandardAssets::ResetProcessStatics();
            std::filesystem::remove_all(dir);
            return;
        }
        const engine::GlSceneRenderer& scene = w.platform->Renderer().Scene();
        state.counters["draw_calls"] = scene.LastDrawCalls();
        state.counters["shadow_casters"] = scene.LastShadowCasters();
        state.counters["receivers_shadowed"] = scene.LastShadowedReceivers();
        state.counters["receivers_unshadowed"] = scene.LastUnshadowedReceivers();
        state.counters["receivers_limited"] = scene.LastLimitedReceivers();
        state.counters["receivers_near"] = scene.LastNearReceivers();
        state.counters["receivers_split"] = scene.LastSplitReceivers();
        state.counters["samples"] = w.platform->Renderer().Samples();
    }
    StandardAssets::ResetProcessStatics();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// The race scene at the game's quality, the camera creeping forward (3 units a second, over the first six
// units) so every frame is new and blurred as in a race while the cars stay in view. range(0): the scene
// scale in percent; range(1) 0 without shadows; range(2): the multisampling asked (the game asks 2).
void BM_RenderRaceSceneFrame(benchmark::State& state)
{
    const std::string key = bench::Key(__func__, {state.range(0), state.range(1), state.range(2)});
    InRaceScene(state, key, [&](Window& w) {
        engine::QualitySettings& q = w.eng->GetSystem<engine::QualitySettings>();
        if (state.range(1) == 0)
            q.shadows = engine::ShadowQuality::Disable;
        q.antiAliasing = static_cast<int>(state.range(2));
        w.platform->Renderer().SetSceneScale(static_cast<float>(state.range(0)) / 100.0f);
        engine::Transform& camera = engine::Camera::Main()->GetTransform();
        const glm::vec3 start = camera.Position();
        int64_t frame = 0;
        double castersDrawn = 0, reused = 0, frames = 0;
        MeasureAgainstFloor(state, w, [&] {
            camera.SetPosition(start + glm::vec3(0.0f, 0.0f, 0.05f * static_cast<float>(++frame % 120)));
            w.Frame();
            const engine::GlSceneRenderer& scene = w.platform->Renderer().Scene();
            castersDrawn += scene.LastShadowCastersDrawn();
            reused += scene.LastShadowMapReused() ? 1 : 0;
            ++frames;
        });
        // Over the frames measured: casters drawn into the shadow map a frame, frames that kept it whole.
        state.counters["map_casters_per_frame"] = castersDrawn / std::max(1.0, frames);
        state.counters["map_reused_share"] = reused / std::max(1.0, frames);
        state.counters["blurred"] = w.platform->Renderer().MotionBlurApplied() ? 1 : 0;
    });
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// What the shadows add to a race scene frame, in empty frames: each iteration draws an empty frame, the
// scene with shadows and the same scene without, one after the other, so load on the machine falls on all
// three alike. The time reported is the frame with shadows; shadow_floors: the median of what each frame
// with shadows took over the frame without drawn right after it, over the median empty frame. range(0) 1: the
// racers' cars sway sideways every frame, so the shadow map is drawn again where they were and are (in a race
// the cars always move); range(1): the multisampling asked; range(2) 0: without the map's finer near part.
void BM_RenderRaceSceneShadowCost(benchmark::State& state)
{
    const std::string key = bench::Key(__func__, {state.range(0), state.range(1), state.range(2)});
    InRaceScene(state, key, [&](Window& w) {
        engine::QualitySettings& q = w.eng->GetSystem<engine::QualitySettings>();
        q.antiAliasing = static_cast<int>(state.range(1));
        // The renderer hands its scene renderer out read-only; only this figure turns the near part off.
        const_cast<engine::GlSceneRenderer&>(w.platform->Renderer().Scene())
            .SetNearShadows(state.range(2) != 0);
        const engine::ShadowQuality shadows = q.shadows;
        std::vector<engine::Transform*> cars;
        for (engine::SceneObject* o : w.eng->scene.RootObjects())
            if (o->name == "Racer")
                for (engine::Transform* child : o->transform.Children())
                    if (child->Object().name == "Car")
                        cars.push_back(child);
        std::vector<glm::vec3> carStarts;
        for (engine::Transform* car : cars)
            carStarts.push_back(car->localPosition);
        engine::Transform& camera = engine::Camera::Main()->GetTransform();
        const glm::vec3 start = camera.Position();
        std::vector<double> with, without, empty, added;
        int64_t frame = 0;
        double castersDrawn = 0, mapDraws = 0, nearRefits = 0;
        const auto timed = [](auto&& draw) {
            const Clock::time_point t0 = Clock::now();
            draw();
            return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        };
        const auto place = [&] {
            ++frame;
            camera.SetPosition(start + glm::vec3(0.0f, 0.0f, 0.05f * static_cast<float>(frame % 120)));
            if (state.range(0) == 1)
                for (size_t i = 0; i < cars.size(); ++i)
                    cars[i]->localPosition =
                        carStarts[i] +
                        glm::vec3(0.4f * std::sin(0.2f * static_cast<float>(frame + 7 * i)), 0, 0);
        };
        place();
        w.Frame(); // first frames: uploads and shader variants
        q.shadows = engine::ShadowQuality::Disable;
        w.Frame();
        for (auto _ : state)
        {
            place();
            empty.push_back(timed([&] { w.EmptyFrame(); }));
            q.shadows = shadows;
            const double ms = timed([&] { w.Frame(); });
            with.push_back(ms);
            const engine::GlSceneRenderer& scene = w.platform->Renderer().Scene();
            castersDrawn += scene.LastShadowCastersDrawn();
            mapDraws += scene.LastShadowMapDraws();
            nearRefits += scene.LastNearShadowsRefitted() ? 1 : 0;
            q.shadows = engine::ShadowQuality::Disable;
            without.push_back(timed([&] { w.Frame(); }));
            added.push_back(ms - without.back());
            state.SetIterationTime(ms / 1000.0);
        }
        q.shadows = shadows;
        w.Frame(); // the counters below describe a frame with shadows
        const double floorMs = Median(empty);
        state.counters["floor_ms"] = floorMs;
        state.counters["with_ms"] = Median(with);
        state.counters["without_ms"] = Median(without);
        state.counters["shadow_floors"] = Median(added) / floorMs;
        const double frames = std::max<double>(1, static_cast<double>(with.size()));
        state.counters["map_casters_per_frame"] = castersDrawn / frames;
        // Draws into the maps a frame (a caster's sub-mesh in a patch of a part), and the share of frames
        // that drew the near part whole (it follows the camera).
        state.counters["map_draws_per_frame"] = mapDraws / frames;
        state.counters["near_refit_share"] = nearRefits / frames;
    });
}

// The interface alone over the empty frame, as a race's shows it: plain and rounded panels, a see-through
// band, outlined texts (each drawn five times, as the outline's copies are) and glyph icons; range(0) 1
// with the lean programs, 0 with everything through the shaped one (the program before them). Manual time:
// the process's CPU per frame (all threads: llvmpipe's count), which other load moves less than the wall
// clock; counters: floor_cpu_ms, the empty frame's alone; ui_cpu_ms, the interface's share.
void BM_RenderInterface(benchmark::State& state)
{
    Window w;
    if (!w.Open(state, bench::Key(__func__, {state.range(0)})))
        return;
    engine::GlRenderer& r = w.platform->Renderer();
    w.platform->RenderEmpty();
    const int width = r.FrameWidth(), height = r.FrameHeight();
    const std::string font = engine::FontLibrary::defaultFont;
    auto paint = [&](int64_t frame) {
        engine::GlUiPainter& p = r.Painter();
        const float shift = static_cast<float>(frame % 7) * 0.25f; // a new picture every frame
        for (int i = 0; i < 10; ++i)
        {
            engine::PaintRect box;
            box.rect = {20.3f + 35.0f * static_cast<float>(i) + shift, 300.6f, 60.0f, 60.0f};
            box.color = engine::Color(0.2f, 0.3f, 0.4f, 0.8f);
            p.Draw(box);
        }
        for (int i = 0; i < 14; ++i)
        {
            engine::PaintRect pill;
            pill.rect = {40.0f + 10.0f * static_cast<float>(i % 7) + shift, 400.0f + 60.0f * static_cast<float>(i), 280.0f, 50.0f};
            pill.color = engine::Color(0.95f, 0.95f, 1.0f, 0.9f);
            pill.radii = glm::vec4(25.0f);
            p.Draw(pill);
        }
        engine::PaintRect band;
        band.rect = {0.0f, 100.0f + shift, static_cast<float>(width), 120.0f};
        band.color = engine::Color(0.6f, 0.1f, 0.1f, 0.85f);
        p.Draw(band);
        const char* texts[] = {"LEVEL 0", "DRAW YOUR ROAD", "INK", "TAP TO START"};
        for (int t = 0; t < 4; ++t)
            for (int copy = 0; copy < 5; ++copy)
            {
                const float dx = copy == 0 ? 0.0f : (copy % 2 ? 2.0f : -2.0f);
                const float dy = copy == 0 ? 0.0f : (copy < 3 ? 2.0f : -2.0f);
                const engine::Rect at(60.0f + dx + shift, 1000.0f - 150.0f * static_cast<float>(t) + dy, 600.0f, 90.0f);
                r.Interface().DrawText(texts[t], font, 56.0f, true, 1, 1, at,
                                       copy == 0 ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1), false, false);
            }
    };
    r.Painter().UseLeanPrograms(state.range(0) == 1);
    auto cpuMs = [] { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
    auto empty = [&] {
        r.RenderEmpty(width, height);
        glFinish();
    };
    for (int i = 0; i < 5; ++i)
        empty();
    const double f0 = cpuMs();
    const int floorFrames = 30;
    for (int i = 0; i < floorFrames; ++i)
        empty();
    const double floorCpu = (cpuMs() - f0) / floorFrames;
    int64_t frame = 0;
    auto draw = [&] {
        r.RenderEmpty(width, height);
        r.BeginOverlay();
        paint(++frame);
        r.EndOverlay();
        glFinish();
    };
    draw(); // first frame: layouts, atlases, program variants
    double total = 0.0;
    for (auto _ : state)
    {
        const double c0 = cpuMs();
        draw();
        const double ms = cpuMs() - c0;
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    r.Painter().UseLeanPrograms(true);
    state.counters["floor_cpu_ms"] = floorCpu;
    state.counters["ui_cpu_ms"] = total / std::max<double>(1, state.iterations()) - floorCpu;
}

BENCHMARK(BM_RenderEmptyFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderShowcaseFrame)
    ->ArgName("gameQuality")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderRaceSceneFrame)
    ->ArgNames({"scale", "shadows", "msaa"})
    ->Args({100, 1, 2})
    ->Args({100, 0, 2})
    ->Args({100, 1, 0})
    ->Args({100, 0, 0})
    ->Args({50, 1, 2})
    ->Args({50, 1, 0})
    ->Args({50, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderRaceSceneShadowCost)
    ->ArgNames({"cars_move", "msaa", "near"})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({1, 2, 1})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderInterface)
    ->ArgName("lean")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderRaceFrame)
    ->ArgNames({"shadows", "msaa"})
    ->Args({1, 2})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);
} // namespace
