/*
 * Checks triangulation by measuring its result instead of comparing it with a fixed index list.
 * Each outline goes through Triangulate, and the returned indices are read back in threes as
 * corners of that outline. The triangle count, the sign of each triangle's area and the summed
 * area together show that the outline is covered once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/vec2.hpp>

#include "game/content/PropParts.h"

namespace {

// Twice the signed area of triangle o, a, b: positive when they run counter-clockwise. (0,0),
// (1,0), (1,1) gives 1, an area of 0.5.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float ShoelaceArea(const std::vector<glm::vec2>& p)
{
    float twice = 0.0f;
    for (size_t i = 0; i < p.size(); ++i)
        twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return twice * 0.5f;
}

} // namespace

// The item models and the tutorial chevrons are concave outlines: their caps must cover the outline
// exactly once, every triangle facing the same way.
TEST(Triangulate, FillsConcaveOutlinesExactlyOnce)
{
    struct Case
    {
        const char* what;
        std::vector<glm::vec2> outline; // counter-clockwise
    };
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"L shape, one reflex corner", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"lightning bolt",
         {{-0.05f, 0.42f},
          {-0.2f, -0.04f},
          {-0.02f, -0.04f},
          {-0.12f, -0.42f},
          {0.2f, 0.06f},
          {0.04f, 0.06f},
          {0.22f, 0.42f}}},
        {"chevron",
         {{-1.2f, 0.0f}, {0.0f, 0.75f}, {1.2f, 0.0f}, {1.2f, 0.45f}, {0.0f, 1.2f}, {-1.2f, 0.45f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> tris = content::props::Triangulate(c.outline);
        // A simple outline of n corners splits into n - 2 triangles: the six-cornered L shape
        // needs 4, so 12 indices.
        ASSERT_EQ(tris.size(), (c.outline.size() - 2) * 3);
        float area = 0.0f;
        for (size_t i = 0; i < tris.size(); i += 3)
        {
            const float twice = Cross(c.outline[tris[i]], c.outline[tris[i + 1]], c.outline[tris[i + 2]]);
            EXPECT_GT(twice, 0.0f) << "triangle " << i / 3 << " faces the other way";
            area += twice * 0.5f;
        }
        // With every triangle positive, an overlap or a filled notch would push the sum above the
        // outline's own area; the L shape must give 3.
        EXPECT_NEAR(area, ShoelaceArea(c.outline), 1e-5f);
    }
}
