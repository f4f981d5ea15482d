// The multisampling drawn with for the antialiasing asked: the nearest count offered at or above it.
#include <vector>

#include <gtest/gtest.h>

#include "engine/gl/SampleCount.h"

namespace {
// Checks ChooseSamples against a table of literal counts, opening no window, so driver offers of
// many kinds can be tried on one machine.
TEST(SampleCount, TheNearestOfferedAtOrAboveTheAsked)
{
    struct Case
    {
        const char* what;
        int asked;
        // Order must not matter: for 2 asked of {8, 4}, taking the first sufficient entry would
        // give 8, not the expected 4.
        std::vector<int> offered;
        // Decides when the list is empty: 8 asked with a maximum of 4 expects 4.
        int maxSamples;
        // 0 means no multisampling; a single sample counts as none.
        int chosen;
    };
    const Case cases[] = {
        {"asked none", 0, {4, 2}, 4, 0},
        {"asked one sample: none", 1, {4}, 4, 0},
        {"offered as asked", 2, {8, 4, 2}, 8, 2},
        {"llvmpipe: 2 comes as 4", 2, {4}, 4, 4},
        {"the fewest above, in any order", 2, {8, 4}, 8, 4},
        {"asked more than any: the most offered", 16, {2, 8, 4}, 8, 8},
        {"nothing above one sample offered", 2, {1}, 1, 0},
        {"WebGL 2 names no counts: asked as is, up to its most", 2, {}, 4, 2},
        {"WebGL 2 with fewer than asked", 8, {}, 4, 4},
        {"no multisampling at all", 2, {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::ChooseSamples(c.asked, c.offered, c.maxSamples), c.chosen);
    }
}
} // namespace
