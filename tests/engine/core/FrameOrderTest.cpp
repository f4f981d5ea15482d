/*
 * Pins what happens inside a frame. Systems, components, a delayed call, a routine and a scene
 * builder append to one shared log, and the order of its entries is the result. Two further tests
 * check how many fixed steps come out of different frame lengths and which delta time each hook
 * reads. The phase test passes its log to the system through a global pointer, set before the
 * frame runs and cleared after it.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/headless/HeadlessEngine.h"

namespace {
// GetSystem builds PhaseSystem without arguments, so the system finds its log here. The hooks
// dereference it unchecked, so frames may run only while it is set.
std::vector<std::string>* systemLog = nullptr;

struct PhaseSystem : engine::System
{
    void FixedStep(float) override { systemLog->push_back("system.FixedStep"); }
    void AfterFixedStep() override { systemLog->push_back("system.AfterFixedStep"); }
    void Animate() override { systemLog->push_back("system.Animate"); }
};

struct Destroyer : engine::Component
{
    // Must be set before the object is destroyed, since OnDestroy writes through it unchecked.
    std::vector<std::string>* out = nullptr;
    void OnDestroy() override { out->push_back("doomed.OnDestroy"); }
};
} // namespace

// The game leans on this order (for example: followers move cars after every per-frame hook, and a
// scene load never happens in the middle of a frame), so the whole frame is pinned here.
TEST(FrameOrder, OneFrameRunsThePhasesInTheDocumentedOrder)
{
    std::vector<std::string> log; // outlives the engine, whose objects write to it
    engine::HeadlessEngine h;
    systemLog = &log;
    h.GetEngine().GetSystem<PhaseSystem>();
    h.GetEngine().scenes.Register(1, "next", [&log](engine::Scene&) { log.push_back("scene 1 built"); });

    Recorder& r = h.ActiveScene().Create("r").Add<Recorder>(log);
    engine::SceneObject& doomed = h.ActiveScene().Create("doomed");
    doomed.Add<Destroyer>().out = &log;
    r.Invoke("call", 0.0f, [&log] { log.push_back("delayed call"); });
    // The log comes in as a parameter, not a capture: a coroutine reaches its captures through the
    // lambda object, while its parameters are kept in its own frame.
    auto routine = [](std::vector<std::string>& out) -> engine::Routine {
        co_await engine::NextFrame();
        out.push_back("routine");
    };
    r.StartRoutine(routine(log));
    // Both requests are made in the middle of the frame, yet their effects are expected only after
    // Animate.
    r.onUpdate = [&] {
        engine::Destroy(doomed);
        h.GetEngine().scenes.LoadScene(1);
    };
    // Drops whatever the set-up wrote, so the comparison covers one frame only.
    log.clear();

    h.Press({10, 10});
    h.RunFrames(1);
    systemLog = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{
                       "system.FixedStep",
                       "system.AfterFixedStep", // 3. (r is not started yet)
                       "r.OnStart",
                       "r.OnUpdate",
                       "delayed call",
                       "routine", // 4.
                       "r.OnLateUpdate",
                       "system.Animate",   // 5.
                       "doomed.OnDestroy", // 6. destroys, then the load
                       "r.OnDisable",
                       "r.OnDestroy",
                       "scene 1 built",
                   }));
}

TEST(FrameOrder, FixedStepsAreCountedExactlyForAnyFrameLength)
{
    struct Case
    {
        const char* what;
        double frameSeconds;
        int frames;
        int64_t steps;
    };
    // Steps are frames x frame length x 60: 1440 frames of 1/144 s make 10 s, so 600 steps. The 2
    // s stall would make 120, but the clamp leaves 20.
    const Case cases[] = {
        {"60 fps: one step a frame", 1.0 / 60.0, 600, 600},
        {"30 fps: two a frame", 1.0 / 30.0, 300, 600},
        {"144 fps: some frames without a step", 1.0 / 144.0, 1440, 600},
        {"a 2 s stall counts as the clamp", 2.0, 1, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::HeadlessEngine h;
        h.GetPlatform().frameSeconds = c.frameSeconds;
        h.RunFrames(c.frames);
        EXPECT_NEAR(static_cast<double>(h.GetEngine().time.fixedStepCount), static_cast<double>(c.steps),
                    1.0);
    }
}

TEST(FrameOrder, DeltaTimeReadsTheFixedStepInsideFixedHooks)
{
    struct Probe : engine::Component
    {
        // No real delta is negative, so a hook that never ran fails the comparison.
        float fixedDelta = -1;
        float frameDelta = -1;
        void OnFixedUpdate() override { fixedDelta = GetTime().deltaTime; }
        void OnUpdate() override { frameDelta = GetTime().deltaTime; }
    };
    engine::HeadlessEngine h;
    h.GetPlatform().frameSeconds = 1.0 / 30.0;
    Probe& p = h.ActiveScene().Create("p").Add<Probe>();
    h.RunFrames(3);
    EXPECT_FLOAT_EQ(p.fixedDelta, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(p.frameDelta, 1.0f / 30.0f);
}
