#include "engine/scene/Frame.h"

#include "engine/scene/Engine.h"
#include "engine/scene/DrawnPoses.h"

#include <vector>

namespace engine {

void RunFrame(Engine& e)
{
    Platform& platform = e.GetPlatform();

    // 1. This frame's input; dialog answers run here, on the main thread, before any hook.
    e.input.BeginFrame();
    e.screen.waitingForTap = false; // the game says so again in this frame's hooks if it still waits
    platform.PollEvents(e);
    e.App().DeliverAnswers();

    // 2. Time (clamped in Time::Advance).
    e.time.Advance(platform.FrameSeconds());

    // 3. Fixed steps. The accumulator is a double and each step is counted, so the number of steps
    //    for a given run of frame times is exact.
    e.fixedAccumulator += static_cast<double>(e.time.deltaTime);
    const double step = static_cast<double>(e.time.fixedDeltaTime);
    const float frameDelta = e.time.deltaTime;
    // A copy: a system made on first use inside another's step must not move the list being walked.
    const std::vector<System*> systems = e.Systems();
    DrawnPoses* drawn = e.FindSystem<DrawnPoses>(); // what moves in the steps, drawn between them
    int steps = 0;
    while (step > 0.0 && e.fixedAccumulator >= step - 1e-9)
    {
        if (steps == e.time.maximumFixedSteps)
        {
            // Too far behind (a huge time scale, a tiny step): drop the rest of the debt rather than
            // stall this frame and build more for the next.
            e.fixedAccumulator = 0.0;
            break;
        }
        ++steps;
        e.time.inFixedStep = true;
        e.time.deltaTime = e.time.fixedDeltaTime;
        if (drawn)
            drawn->StepBegins();
        e.scene.CallFixedUpdate();
        for (System* s : systems)
            s->FixedStep(e.time.fixedDeltaTime);
        for (System* s : systems)
            s->AfterFixedStep(); // contacts after the step, never from inside it
        if (drawn)
            drawn->StepEnded();
        e.fixedAccumulator -= step;
        ++e.time.fixedStepCount;
        e.time.inFixedStep = false;
    }
    e.time.deltaTime = frameDelta;

    // 4. New components start first, so their first OnUpdate sees them started; then delayed calls and
    //    routines, which may read what this frame's updates did.
    e.scene.CallStart();
    e.scene.CallUpdate();
    e.scheduler.RunDue();

    // 5. After-update hooks, then engine animation, so animators and followers see this frame's state.
    e.scene.CallLateUpdate();
    for (System* s : std::vector<System*>(e.Systems()))
        s->Animate();

    // 6. Last: everything destroyed this frame is gone before anyone looks again; then scene changes.
    e.scene.FlushDestroyed();
    e.scenes.ApplyPending();

    // 7. Window back end only. What moves in the physics steps is drawn at the frame's time between the
    //    last two steps, and stands where the game left it again once the frame is drawn.
    if (platform.CanRender())
    {
        const DrawnPoses::Drawing drawing(e);
        platform.Render(e);
    }
    platform.EndFrame(e);
}

int64_t RunLoop(Engine& e, int64_t maxFrames)
{
    int64_t frames = 0;
    while (!e.QuitRequested() && (maxFrames <= 0 || frames < maxFrames))
    {
        if (e.GetPlatform().Paused())
        {
            e.GetPlatform().WaitWhilePaused(e);
            continue;
        }
        RunFrame(e);
        ++frames;
    }
    return frames;
}

} // namespace engine
