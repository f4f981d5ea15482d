/*
 * Checks which part of the unit square, with y up, a partly filled image covers. FillTriangles
 * turns a method, an origin, an amount and a direction into a flat list of vertices, which
 * TriangleArea and TrianglesContain then measure. One test walks a table of fills and another
 * raises the amount in small steps to catch jumps at corners. The last two go through an Image,
 * whose type decides whether the fill settings count and whose amount is clamped.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ImageFill.h"

using engine::Image;
using M = engine::Image::FillMethod;

namespace {

// The table fills these fields by position, so a change in their order has to be made in every row
// too.
struct FillCase
{
    const char* what;
    M method;
    // A plain number whose meaning depends on the method: each method has its own set of origin
    // names.
    int origin;
    float amount;
    bool clockwise;
    // A share of the unit square, which in every row equals the amount once that is limited to
    // 0..1, with not-a-number counting as 0.
    float wantArea;
    // Points kept clear of the fill's edges, so that rounding cannot tip them to the other side.
    std::vector<glm::vec2> inside;
    std::vector<glm::vec2> outside;
};

// Half the cross product of the edges from a: positive for counter-clockwise corners with y up,
// negative for clockwise ones. (0,0), (0,1), (1,0) gives (0 * 0 - 1 * 1) * 0.5 = -0.5.
float SignedArea(glm::vec2 a, glm::vec2 b, glm::vec2 c)
{
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

} // namespace

TEST(ImageFill, CoversThePartNamedByMethodOriginAndAmount)
{
    // Radial 180 does not sweep by true angle. From the bottom the pivot is (0.5, 0), and a
    // counter-clockwise quarter must end on the line to the corner (1, 1), covering the triangle
    // (0.5, 0), (1, 0), (1, 1) with area 0.25. A true 45 degrees would stop at (1, 0.5) and cover
    // only 0.125. So (0.9, 0.5) is inside, as the line is at y = 0.8 there, while (0.6, 0.9) is
    // outside, as the line is at 0.2.
    const FillCase cases[] = {
        {"horizontal from the left, half",
         M::Horizontal,
         Image::OriginHorizontal::Left,
         0.5f,
         true,
         0.5f,
         {{0.25f, 0.5f}, {0.49f, 0.99f}},
         {{0.75f, 0.5f}}},
        {"horizontal from the right, a quarter",
         M::Horizontal,
         Image::OriginHorizontal::Right,
         0.25f,
         true,
         0.25f,
         {{0.9f, 0.5f}},
         {{0.6f, 0.5f}, {0.1f, 0.5f}}},
        {"vertical from the top, half",
         M::Vertical,
         Image::OriginVertical::Top,
         0.5f,
         true,
         0.5f,
         {{0.5f, 0.75f}},
         {{0.5f, 0.25f}}},
        {"radial 360 from the bottom, clockwise quarter: lower left",
         M::Radial360,
         Image::Origin360::Bottom,
         0.25f,
         true,
         0.25f,
         {{0.25f, 0.25f}},
         {{0.75f, 0.25f}, {0.25f, 0.75f}}},
        {"radial 360 from the bottom, counter-clockwise quarter: lower right",
         M::Radial360,
         Image::Origin360::Bottom,
         0.25f,
         false,
         0.25f,
         {{0.75f, 0.25f}},
         {{0.25f, 0.25f}}},
        {"radial 360 an eighth reaches the corner",
         M::Radial360,
         Image::Origin360::Bottom,
         0.125f,
         true,
         0.125f,
         {{0.3f, 0.1f}},
         {{0.1f, 0.3f}, {0.7f, 0.1f}}},
        {"radial 360 from the top, clockwise half: right half",
         M::Radial360,
         Image::Origin360::Top,
         0.5f,
         true,
         0.5f,
         {{0.75f, 0.5f}, {0.6f, 0.1f}},
         {{0.25f, 0.5f}}},
        {"radial 360 three quarters from the right",
         M::Radial360,
         Image::Origin360::Right,
         0.75f,
         true,
         0.75f,
         {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}},
         {{0.75f, 0.75f}}},
        {"radial 360 full",
         M::Radial360,
         Image::Origin360::Left,
         1.0f,
         true,
         1.0f,
         {{0.01f, 0.01f}, {0.99f, 0.99f}},
         {}},
        {"radial 180 from the bottom, clockwise half: left half",
         M::Radial180,
         Image::Origin180::Bottom,
         0.5f,
         true,
         0.5f,
         {{0.25f, 0.5f}},
         {{0.75f, 0.5f}}},
        {"radial 180 from the left, clockwise half: upper half",
         M::Radial180,
         Image::Origin180::Left,
         0.5f,
         true,
         0.5f,
         {{0.5f, 0.75f}},
         {{0.5f, 0.25f}}},
        {"radial 180 from the bottom, counter-clockwise quarter reaches the top right",
         M::Radial180,
         Image::Origin180::Bottom,
         0.25f,
         false,
         0.25f,
         {{0.9f, 0.5f}},
         {{0.6f, 0.9f}, {0.1f, 0.5f}}},
        {"radial 90 bottom left, clockwise half: upper-left triangle",
         M::Radial90,
         Image::Origin90::BottomLeft,
         0.5f,
         true,
         0.5f,
         {{0.1f, 0.9f}},
         {{0.9f, 0.1f}}},
        {"radial 90 bottom left, counter-clockwise half: lower-right triangle",
         M::Radial90,
         Image::Origin90::BottomLeft,
         0.5f,
         false,
         0.5f,
         {{0.9f, 0.1f}},
         {{0.1f, 0.9f}}},
        {"radial 90 top right, clockwise half starts downwards",
         M::Radial90,
         Image::Origin90::TopRight,
         0.5f,
         true,
         0.5f,
         {{0.9f, 0.1f}},
         {{0.1f, 0.9f}}},
        {"amount above 1 fills all",
         M::Radial90,
         Image::Origin90::TopLeft,
         1.5f,
         true,
         1.0f,
         {{0.5f, 0.5f}},
         {}},
        {"amount 0 fills nothing",
         M::Radial360,
         Image::Origin360::Bottom,
         0.0f,
         true,
         0.0f,
         {},
         {{0.5f, 0.2f}}},
        {"not a number fills nothing",
         M::Horizontal,
         0,
         std::numeric_limits<float>::quiet_NaN(),
         true,
         0.0f,
         {},
         {{0.5f, 0.5f}}},
    };
    for (const FillCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<glm::vec2> tris = engine::FillTriangles(c.method, c.origin, c.amount, c.clockwise);
        // Fatal, because the winding loop below reads three vertices at a time and would run past
        // the end of an uneven list.
        ASSERT_EQ(tris.size() % 3, 0u);
        // The area alone cannot tell a left half from a right half, both 0.5; the points below
        // settle which side is covered.
        EXPECT_NEAR(engine::TriangleArea(tris), c.wantArea, 1e-4f);
        for (glm::vec2 p : c.inside)
            EXPECT_TRUE(engine::TrianglesContain(tris, p)) << p.x << ", " << p.y;
        for (glm::vec2 p : c.outside)
            EXPECT_FALSE(engine::TrianglesContain(tris, p)) << p.x << ", " << p.y;
        for (size_t i = 0; i < tris.size(); i += 3)
        {
            // Strictly below zero, so a triangle collapsed to a line fails as well as one wound
            // the wrong way.
            EXPECT_LT(SignedArea(tris[i], tris[i + 1], tris[i + 2]), 0.0f)
                << "triangle " << i / 3 << " not clockwise";
            for (size_t k = 0; k < 3; ++k)
            {
                // The small slack allows for rounding in vertices that lie on the square's border.
                EXPECT_GE(tris[i + k].x, -1e-5f);
                EXPECT_LE(tris[i + k].x, 1.0f + 1e-5f);
                EXPECT_GE(tris[i + k].y, -1e-5f);
                EXPECT_LE(tris[i + k].y, 1.0f + 1e-5f);
            }
        }
    }
}

TEST(ImageFill, GrowsSteadilyWithTheAmount)
{
    // A radial wedge cut wrongly at a corner shows up as a jump or a drop in the covered area.
    for (M method : {M::Radial90, M::Radial180, M::Radial360})
    {
        for (bool clockwise : {true, false})
        {
            // Packs both loop values into one number: odd means clockwise, and half of it, rounded
            // down, is the method.
            SCOPED_TRACE(static_cast<int>(method) * 2 + (clockwise ? 1 : 0));
            float last = 0.0f;
            // Starts at 1 because amount 0 covers nothing and could not exceed the initial area;
            // step 64 is exactly the full amount.
            for (int i = 1; i <= 64; ++i)
            {
                const float area =
                    engine::TriangleArea(engine::FillTriangles(method, 1, i / 64.0f, clockwise));
                EXPECT_GT(area, last);
                // An even step would add 1/64, about 0.016. The limit is roughly three times that,
                // since a sweep does not add area evenly, yet is still tight enough to expose a
                // jump.
                EXPECT_LT(area - last, 0.05f);
                last = area;
            }
            EXPECT_NEAR(last, 1.0f, 1e-4f);
        }
    }
}

TEST(ImageFill, ImageGivesTheWholeSquareUnlessFilled)
{
    Image image;
    // Set while the image still has its default type, to show that fill settings alone do not cut
    // the square.
    image.fillAmount = 0.5f;
    image.fillMethod = M::Horizontal;
    EXPECT_NEAR(engine::TriangleArea(image.FillTriangles()), 1.0f, 1e-6f);
    image.type = Image::Type::Filled;
    EXPECT_NEAR(engine::TriangleArea(image.FillTriangles()), 0.5f, 1e-6f);
    // The target is 40 by 10, so the half that is filled maps to 400 * 0.5 = 200.
    const auto mapped = engine::MapToRect(image.FillTriangles(), {100, 200, 40, 10});
    EXPECT_NEAR(engine::TriangleArea(mapped), 200.0f, 1e-3f);
}

TEST(ImageFill, AnAmountOutsideZeroToOneIsClampedWhenSet)
{
    Image image;
    // One image takes all the values in turn, so each assignment also has to replace what the one
    // before left behind.
    const struct
    {
        float set, kept;
    } cases[] = {{1.5f, 1.0f}, {-0.25f, 0.0f}, {0.3f, 0.3f}, {70.0f, 1.0f}};
    for (const auto& c : cases)
    {
        // Looks like a plain field write, but the value read back is already limited to 0..1.
        image.fillAmount = c.set;
        EXPECT_FLOAT_EQ(image.fillAmount, c.kept) << c.set;
    }
    // A bar filled past its top (more ink left than it holds) still draws exactly its own square.
    image.type = Image::Type::Filled;
    image.fillAmount = 2.0f;
    EXPECT_NEAR(engine::TriangleArea(image.FillTriangles()), 1.0f, 1e-6f);
}
