/*
 * Checks the corner radii a RoundedImage really uses for a given size, comparing EffectiveRadii
 * with a table of expected values.
 */
#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "engine/ui/RoundedImage.h"

namespace {

struct RadiusCase
{
    const char* what;
    glm::vec4 radii; // top-left, top-right, bottom-right, bottom-left
    glm::vec2 size;
    glm::vec4 want;
};

} // namespace

TEST(RoundedImage, ShrinksRadiiThatDoNotFitAllByOneFactor)
{
    // Two radii that share an edge must fit its length. With 30 at both left corners and a height
    // of 40, 60 has to shrink to 40, so all four are multiplied by 2/3 and the 10 becomes 20/3.
    const RadiusCase cases[] = {
        {"small radii stay", glm::vec4(10), {100, 50}, glm::vec4(10)},
        {"too round for the height: a pill", glm::vec4(40), {100, 50}, glm::vec4(25)},
        {"one tight edge shrinks all four", {30, 0, 10, 30}, {100, 40}, {20, 0, 20.0f / 3.0f, 20}},
        {"negative radii are square corners", {-5, 10, 10, 10}, {100, 100}, {0, 10, 10, 10}},
        {"an empty rectangle has no rounding", glm::vec4(10), {0, 0}, glm::vec4(0)},
    };
    for (const RadiusCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::RoundedImage img;
        img.radii = c.radii;
        const glm::vec4 got = img.EffectiveRadii(c.size);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-4f) << "corner " << i;
    }
}
