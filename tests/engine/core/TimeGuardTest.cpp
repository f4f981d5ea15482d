#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/Engine.h"
#include "engine/headless/HeadlessEngine.h"

// A back end with a broken clock, or a game that sets an absurd time scale, must not poison the clocks or
// stall the frame: time stays a number and never runs backwards, and one frame runs a bounded number of
// physics steps.
TEST(TimeGuard, BadFrameTimesAndTimeScalesAreRefusedWhereTheyEnter)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        double frameSeconds;
        float timeScale;
        float wantScale;  // what the time scale reads after the frames
        int64_t maxSteps; // at most this many fixed steps in all
        bool wantWarning;
    };
    const Case cases[] = {
        {"NaN frame time counts as 0", nan, 1.0f, 1.0f, 0, true},
        {"negative frame time counts as 0", -0.5, 1.0f, 1.0f, 0, true},
        {"infinite frame time is the clamp", inf, 1.0f, 1.0f, 10 * 20 + 10, false},
        {"NaN time scale keeps the last good one", 1.0 / 60.0, std::nanf(""), 1.0f, 11, true},
        {"negative time scale keeps the last good one", 1.0 / 60.0, -2.0f, 1.0f, 11, true},
        {"infinite time scale keeps the last good one", 1.0 / 60.0, std::numeric_limits<float>::infinity(),
         1.0f, 11, true},
        // A million steps a frame would be due; without the cap the next case would never end.
        {"a time scale of a million runs at most the cap each frame", 1.0 / 60.0, 1e6f, 1e6f, 10 * 25, false},
        {"a huge time scale runs at most the cap each frame", 1.0 / 60.0, 1e30f, 1e30f, 10 * 25, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::HeadlessEngine h;
        engine::Time& time = h.GetEngine().time;
        h.GetPlatform().frameSeconds = c.frameSeconds;
        time.timeScale = c.timeScale;
        h.RunFrames(10);
        EXPECT_TRUE(std::isfinite(time.time));
        EXPECT_TRUE(std::isfinite(time.unscaledTime));
        EXPECT_GE(time.time, 0.0);
        EXPECT_GE(time.deltaTime, 0.0f);
        EXPECT_EQ(time.timeScale, c.wantScale);
        ASSERT_LE(time.fixedStepCount, c.maxSteps);
        EXPECT_GE(time.fixedStepCount, 0);
        EXPECT_TRUE(std::isfinite(h.GetEngine().fixedAccumulator));
        int warnings = 0;
        for (const engine::LogRecord& r : h.LogLines())
            warnings += r.level == engine::LogLevel::Warning && r.tag == "time" ? 1 : 0;
        EXPECT_EQ(warnings, c.wantWarning ? 1 : 0) << "one warning, not one a frame";

        // Good values afterwards work as usual: no debt was kept from the bad frames.
        h.GetPlatform().frameSeconds = 1.0 / 60.0;
        time.timeScale = 1.0f;
        const int64_t before = time.fixedStepCount;
        h.RunFrames(60);
        EXPECT_NEAR(static_cast<double>(time.fixedStepCount - before), 60.0, 1.0);
    }
}
