/*
 * Checks when delayed calls and routines run, and what ends them: scaled or real time, cancelling,
 * destruction, deactivation or an exception. Each test starts work on a component and then steps
 * the headless engine by a counted number of frames, at 60 to the second. Routines run up to their
 * first co_await inside StartRoutine, so the expected counts include that step.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/scene/Engine.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"

namespace {
engine::Routine Waiter(std::vector<std::string>& out, bool realtime, float seconds)
{
    out.push_back("begin");
    // One co_await: the web toolchain's clang 14 crashes splitting a coroutine that awaits in both
    // branches of an if.
    co_await (realtime ? engine::WaitForSecondsRealtime(seconds) : engine::WaitForSeconds(seconds));
    out.push_back("end");
}

// Counts before it waits: the start gives 1 and each resume adds one. The counter is held by
// reference and must outlive the routine.
engine::Routine FrameCounter(int& frames)
{
    for (;;)
    {
        ++frames;
        co_await engine::NextFrame();
    }
}

struct Host : engine::Component
{
};
} // namespace

TEST(Scheduler, TimeScaleZeroStopsScaledWaitsButNotRealOnes)
{
    struct Case
    {
        const char* what;
        bool realtime;
        bool endsWhilePaused;
    };
    const Case cases[] = {
        {"scaled wait stops", false, false},
        {"real-time wait goes on", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::HeadlessEngine h;
        Host& host = h.ActiveScene().Create("host").Add<Host>();
        std::vector<std::string> out;
        h.GetEngine().time.timeScale = 0.0f;
        host.StartRoutine(Waiter(out, c.realtime, 0.5f));
        EXPECT_EQ(out, (std::vector<std::string>{"begin"})) << "the first step runs at once";
        // 60 frames are about 1 s, twice the wait, so a wait still open here was stopped by the
        // time scale.
        h.RunFrames(60);
        EXPECT_EQ(out.size() == 2, c.endsWhilePaused);
        h.GetEngine().time.timeScale = 1.0f;
        h.RunFrames(40);
        EXPECT_EQ(out.size(), 2u) << "every wait ends once time runs";
    }
}

TEST(Scheduler, DelayedCallsUseScaledTimeAndCanBeCancelled)
{
    engine::HeadlessEngine h;
    Host& host = h.ActiveScene().Create("host").Add<Host>();
    int fired = 0;
    // Gives the name its action, so that Invoke can be called with the name alone; "Other" brings
    // its own.
    host.RegisterMethod("StartFade", [&] { ++fired; });
    host.Invoke("StartFade", 0.5f);
    // Adds 100 so that a cancelled call that still fired could not be mistaken for StartFade.
    host.Invoke("Other", 0.5f, [&] { fired += 100; });
    EXPECT_TRUE(host.IsInvoking("StartFade"));
    host.CancelInvoke("Other");
    h.GetEngine().time.timeScale = 0.0f;
    h.RunFrames(120);
    EXPECT_EQ(fired, 0) << "scaled time stood still";
    h.GetEngine().time.timeScale = 1.0f;
    // 0.5 s is 30 frames: after 29 the call is not due, and after 31 it is, with one frame to
    // spare for rounding.
    h.RunFrames(29);
    EXPECT_EQ(fired, 0);
    h.RunFrames(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(host.IsInvoking());
}

TEST(Scheduler, CallsAndRoutinesDieWithTheirComponent)
{
    engine::HeadlessEngine h;
    engine::SceneObject& o = h.ActiveScene().Create("host");
    Host& host = o.Add<Host>();
    int fired = 0;
    int frames = 0;
    // Due after about 6 frames; only 2 run before the object is destroyed.
    host.Invoke("Later", 0.1f, [&] { ++fired; });
    host.StartRoutine(FrameCounter(frames));
    h.RunFrames(2);
    EXPECT_EQ(frames, 3);
    engine::Destroy(o);
    h.RunFrames(30);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(frames, 4) << "resumed in the frame it was destroyed in, never after";
    EXPECT_EQ(h.GetEngine().scheduler.PendingCount(), 0);
}

TEST(Scheduler, RoutinesStopWhenTheirObjectIsDeactivated)
{
    engine::HeadlessEngine h;
    engine::SceneObject& o = h.ActiveScene().Create("host");
    Host& host = o.Add<Host>();
    int frames = 0;
    host.StartRoutine(FrameCounter(frames));
    h.RunFrames(1);
    // Switched off and on between two frames: the routine must not come back, so the count stays
    // at 1 for the start plus 1 for the frame.
    o.SetActive(false);
    o.SetActive(true);
    h.RunFrames(5);
    EXPECT_EQ(frames, 2);
}

TEST(Scheduler, NextFrameResumesOncePerFrame)
{
    engine::HeadlessEngine h;
    Host& host = h.ActiveScene().Create("host").Add<Host>();
    int frames = 0;
    host.StartRoutine(FrameCounter(frames));
    h.RunFrames(10);
    EXPECT_EQ(frames, 11);
}

TEST(Scheduler, ARoutineThatThrowsIsLoggedAndEnds)
{
    engine::HeadlessEngine h;
    Host& host = h.ActiveScene().Create("thrower").Add<Host>();
    engine::LogCapture capture;
    auto bad = []() -> engine::Routine {
        // Waiting first makes the exception come out of a resume during a frame, not out of
        // StartRoutine.
        co_await engine::NextFrame();
        throw std::runtime_error("file not readable");
    };
    host.StartRoutine(bad());
    h.RunFrames(3);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::Error, "thrower: file not readable"), 1);
    EXPECT_EQ(h.GetEngine().scheduler.RoutineCount(host), 0);
}
