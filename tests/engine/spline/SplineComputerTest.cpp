/*
 * Checks how a SplineComputer stores its control points and when edits to them reach the curve.
 * Points are written and read by index, in world or local space, and show at once; the length
 * comes from the built curve, which may lag behind until a rebuild. Each test makes its spline
 * through a SplineFixture, whose headless engine runs the frames in which pending rebuilds happen.
 */
#include <functional>

#include <gtest/gtest.h>

#include "SplineFixture.h"
#include "engine/core/Assert.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::SplineComputer;
using engine::SplinePoint;
using engine::SplineUpdateMode;

TEST(SplineComputer, GrowsByIndexOnly)
{
    SplineFixture f;
    SplineComputer& s = f.MakeSpline({});
    s.SetPoint(0, SplinePoint::At({0, 0, 0}));
    s.SetPoint(1, SplinePoint::At({0, 0, 1})); // index == count: one more point
    s.SetPoint(1, SplinePoint::At({0, 0, 3})); // an existing index: replaced
    EXPECT_EQ(s.PointCount(), 2);
    EXPECT_EQ(s.GetPoint(1).position, glm::vec3(0, 0, 3));
    EXPECT_THROW(s.SetPoint(3, SplinePoint::At({0, 0, 9})), engine::AssertionFailed); // would leave a gap
    EXPECT_THROW(s.SetPoint(-1, SplinePoint::At({0, 0, 9})), engine::AssertionFailed);
    EXPECT_THROW(s.GetPoint(2), engine::AssertionFailed);
    // The refused calls left nothing behind: still the two points from before.
    EXPECT_EQ(s.PointCount(), 2);
}

TEST(SplineComputer, SetPointPositionCarriesBothHandles)
{
    SplineFixture f;
    SplineComputer& s = f.MakeSpline({});
    SplinePoint p = SplinePoint::At({1, 0, 0});
    p.tangent = {1, 0, -2};
    p.tangent2 = {1, 0, 2};
    s.SetPoint(0, p);
    // The point moves by (3, 1, 10) and both handles move with it: z goes from -2 to 8 and from 2
    // to 12, so the curve keeps its shape around the point.
    s.SetPointPosition(0, {4, 1, 10});
    EXPECT_EQ(s.GetPoint(0).tangent, glm::vec3(4, 1, 8));
    EXPECT_EQ(s.GetPoint(0).tangent2, glm::vec3(4, 1, 12));
}

TEST(SplineComputer, LocalPointsAreStoredInWorldSpace)
{
    SplineFixture f;
    SplineComputer& s = f.MakeSpline({});
    // Set before the points, because the conversion needs it: local x 1 is stored as 11, and world
    // x 12 reads back as 2 in local space.
    s.GetTransform().SetPosition({10, 0, 0});
    s.SetPoint(0, SplinePoint::At({1, 0, 0}), engine::SplineSpace::Local);
    s.SetPoint(1, SplinePoint::At({12, 0, 0}));
    EXPECT_EQ(s.GetPoint(0).position, glm::vec3(11, 0, 0));
    EXPECT_EQ(s.GetPoint(1, engine::SplineSpace::Local).position, glm::vec3(2, 0, 0));
}

TEST(SplineComputer, UpdateModeDecidesWhenChangesShow)
{
    struct Case
    {
        const char* what;
        SplineUpdateMode mode;
        std::function<void(SplineComputer&)> afterEdit;
        int frames;
        float wantLength;
    };
    // The points lie on one line, so the length is 4 for the curve as first built and 9 once the
    // third point is in it.
    const Case cases[] = {
        {"auto: not before the frame's spline pass", SplineUpdateMode::Auto, nullptr, 0, 4.0f},
        {"auto: rebuilt in the frame", SplineUpdateMode::Auto, nullptr, 1, 9.0f},
        {"none: waits however long", SplineUpdateMode::None, nullptr, 5, 4.0f},
        {"none: Rebuild asks for the frame's pass", SplineUpdateMode::None,
         [](SplineComputer& s) { s.Rebuild(); }, 1, 9.0f},
        {"none: RebuildImmediate at once", SplineUpdateMode::None,
         [](SplineComputer& s) { s.RebuildImmediate(); }, 0, 9.0f},
        {"none: RebuildImmediate without samples keeps the curve", SplineUpdateMode::None,
         [](SplineComputer& s) { s.RebuildImmediate(false); }, 2, 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SplineFixture f;
        SplineComputer& s = f.MakeSpline({{0, 0, 0}, {0, 0, 4}}, c.mode);
        s.SetPoint(2, SplinePoint::At({0, 0, 9}));
        // Cases that only wait carry a null function, and calling an empty std::function would
        // throw.
        if (c.afterEdit)
            c.afterEdit(s);
        f.headless.RunFrames(c.frames);
        EXPECT_NEAR(s.CalculateLength(), c.wantLength, 1e-3f);
        // The point itself is stored at once in every mode; only the curve waits.
        EXPECT_EQ(s.PointCount(), 3);
    }
}

} // namespace
