// The render scale follows measured frame times: down soon when frames run over their budget, up a step at
// a time only after a long roomy stretch, and never up and down in turn around one frame time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RenderScale.h"

namespace {
constexpr double budget = 1.0 / 60.0; // 16.7 ms

struct Stretch
{
    int frames;
    double ms; // at scale 1; a frame at scale s takes ms * s^2 when `scaled`
    bool scaled = true;
};

struct Case
{
    const char* what;
    std::vector<Stretch> stretches;
    float scale;            // after them
    int changesAtMost = 99; // times the scale changed on the way
    bool multisampling = true;
    bool fineShadows = true;
};

float Play(engine::RenderScale& rs, const std::vector<Stretch>& stretches, int& changes)
{
    float last = rs.Scale();
    for (const Stretch& s : stretches)
        for (int i = 0; i < s.frames; ++i)
        {
            const double ms = s.scaled ? s.ms * rs.Scale() * rs.Scale() : s.ms;
            const float now = rs.Add(ms / 1000.0);
            if (now != last)
                ++changes;
            last = now;
        }
    return last;
}

TEST(RenderScale, FrameTimeSequencesChooseTheScale)
{
    const Case cases[] = {
        {"fast frames stay at full scale, with the fine shadows", {{600, 8.0}}, 1.0f, 0},
        {"a lone long frame (a reload) moves nothing", {{100, 8.0}, {2, 80.0, false}, {100, 8.0}}, 1.0f, 0},
        {"a few long frames, under half the window, move nothing",
         {{30, 8.0}, {7, 40.0, false}, {30, 8.0}},
         1.0f,
         0},
        {"the first slow window gives up the fine shadows before any pixels",
         {{20, 30.0}},
         1.0f,
         0,
         true,
         false},
        // 30 ms at full scale: the aim is 0.8 of the budget, sqrt(13.3 / 30) = 0.67, down to the step 0.65.
        {"then slow frames lower the scale at once to where they fit", {{35, 30.0}}, 0.65f, 1, true, false},
        {"and it stays there", {{600, 30.0}}, 0.65f, 1, true, false},
        {"very slow frames stop at the lowest scale and give up multisampling",
         {{200, 200.0}},
         0.5f,
         99,
         false,
         false},
        {"slow, but the lowest scale holds them: multisampling stays", {{300, 50.0}}, 0.5f, 99, true, false},
        // At 0.65 a 30 ms frame takes 12.7 ms: the next step up would take 14.7 (over 0.7 of the budget).
        {"just under the budget after lowering: no pumping", {{2000, 30.0}}, 0.65f, 1, true, false},
        {"the load lifts: back up one step at a time, the fine shadows stay off",
         {{35, 30.0}, {2000, 8.0}},
         1.0f,
         99,
         true,
         false},
        {"frames right at the budget when not scaling (the game's own cost) go down to the lowest, then hold",
         {{300, 17.0, false}},
         0.5f,
         99,
         false,
         false},
        {"without multisampling the scale climbs back, and multisampling stays off",
         {{200, 200.0}, {3000, 8.0}},
         1.0f,
         99,
         false,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::RenderScale rs;
        rs.SetBudget(budget);
        int changes = 0;
        EXPECT_FLOAT_EQ(Play(rs, c.stretches, changes), c.scale);
        EXPECT_LE(changes, c.changesAtMost);
        EXPECT_EQ(rs.Multisampling(), c.multisampling);
        EXPECT_EQ(rs.FineShadows(), c.fineShadows);
    }
}

TEST(RenderScale, RaisesOnlyAfterALongRoomyStretchAndOneStepAtATime)
{
    engine::RenderScale rs;
    rs.SetBudget(budget);
    int changes = 0;
    Play(rs, {{35, 30.0}}, changes);
    ASSERT_FLOAT_EQ(rs.Scale(), 0.65f);
    // Roomy, but not for long enough: once the window is full again, 101 roomy frames are not the 120 asked.
    Play(rs, {{110, 8.0}}, changes);
    EXPECT_FLOAT_EQ(rs.Scale(), 0.65f);
    engine::RenderScale steady;
    steady.SetBudget(budget);
    Play(steady, {{35, 30.0}}, changes);
    Play(steady, {{15 + 120, 8.0}}, changes);
    EXPECT_FLOAT_EQ(steady.Scale(), 0.70f) << "one step up";
}

TEST(RenderScale, AlternatingFastAndSlowFramesDoNotPump)
{
    // Frames that swing around the budget (every other one long): the median decides, and it sits on
    // one side; the scale changes at most once, then holds.
    engine::RenderScale rs;
    rs.SetBudget(budget);
    int changes = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const double ms = (i % 2 ? 22.0 : 12.0) * rs.Scale() * rs.Scale();
        const float before = rs.Scale();
        rs.Add(ms / 1000.0);
        changes += rs.Scale() != before;
    }
    EXPECT_LE(changes, 2);
}

TEST(RenderScale, PinnedAndStartingScales)
{
    engine::RenderScale pinned;
    pinned.SetBudget(budget);
    pinned.Pin(0.75f);
    int changes = 0;
    EXPECT_FLOAT_EQ(Play(pinned, {{300, 60.0}, {600, 2.0}}, changes), 0.75f);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(pinned.FineShadows()) << "a pinned scale gives up nothing";
    pinned.Pin(0.2f);
    EXPECT_FLOAT_EQ(pinned.Scale(), 0.5f) << "clamped to the range";

    engine::RenderScale noBudget;
    EXPECT_FLOAT_EQ(Play(noBudget, {{300, 60.0}}, changes), 1.0f) << "no budget, no change";

    struct Start
    {
        double pixels;
        float scale;
    };
    const double phone = 720.0 * 1280.0;
    for (const Start s : {Start{phone, 1.0f}, Start{phone / 2, 1.0f}, Start{phone * 2, 0.70f},
                          Start{1080.0 * 2400.0, 0.55f}, Start{1440.0 * 3200.0, 0.5f}})
    {
        SCOPED_TRACE(s.pixels);
        engine::RenderScale rs;
        rs.StartFor(s.pixels, phone);
        EXPECT_FLOAT_EQ(rs.Scale(), s.scale);
    }
}
} // namespace
