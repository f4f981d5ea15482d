#include <gtest/gtest.h>

#include "engine/render/WaitingPace.h"

namespace {

// Frames of 1/60 s for `seconds`, each drawn when the pace allows at the given cost: the frames drawn.
int DrawnOver(engine::WaitingPace& pace, bool waiting, double cost, double seconds, double* cpu = nullptr)
{
    int drawn = 0;
    double spent = 0.0;
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0)
        if (pace.ShouldDraw(waiting, t))
        {
            pace.Drawn(t, cost);
            spent += cost;
            ++drawn;
        }
    if (cpu)
        *cpu = spent;
    return drawn;
}

TEST(WaitingPace, WhileWaitingADearPictureIsDrawnWithinItsShareOfACore)
{
    struct Case
    {
        double cost;   // processor seconds a drawing takes
        bool waiting;
        int drawnInTenSeconds;
    };
    const Case cases[] = {
        {0.003, true, 600},  // a GPU's frame: every frame still
        {0.066, true, 76},   // llvmpipe on two cores: one frame in eight
        {0.066, false, 600}, // racing: every frame whatever it costs
        {0.200, true, 25},   // dearer still: fewer
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cost);
        engine::WaitingPace pace(0.5);
        double cpu = 0.0;
        const int drawn = DrawnOver(pace, c.waiting, c.cost, 10.0, &cpu);
        EXPECT_NEAR(drawn, c.drawnInTenSeconds, 2);
        if (c.waiting)
        {
            EXPECT_LE(cpu / 10.0, 0.5 + c.cost / 10.0) << "at most half a core on drawing";
        }
    }
}

TEST(WaitingPace, TheFirstFrameAndTheFirstAfterWaitingAreDrawnAtOnce)
{
    engine::WaitingPace pace(0.5);
    EXPECT_TRUE(pace.ShouldDraw(true, 0.0)) << "nothing drawn yet";
    pace.Drawn(0.0, 0.1);
    EXPECT_FALSE(pace.ShouldDraw(true, 0.1));
    EXPECT_TRUE(pace.ShouldDraw(false, 0.1)) << "a tap ends the wait: drawn at once";
    EXPECT_TRUE(pace.ShouldDraw(true, 0.2));
}

TEST(WaitingPace, OneSlowFrameDoesNotStallTheNextOnes)
{
    engine::WaitingPace pace(0.5);
    for (int i = 0; i < 20; ++i)
        pace.Drawn(i * 0.1, 0.02);
    pace.Drawn(2.0, 1.0); // a shader compiled in this one
    EXPECT_LT(pace.Cost(), 0.4);
    EXPECT_TRUE(pace.ShouldDraw(true, 2.0 + 0.8));
    for (int i = 1; i <= 10; ++i)
        pace.Drawn(3.0 + i * 0.1, 0.02);
    EXPECT_LT(pace.Cost(), 0.05) << "a cheaper picture shows its gain within a few frames";
}

} // namespace
