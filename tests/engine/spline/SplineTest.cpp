/*
 * Checks the curve mathematics alone, with no engine or scene: points go into a Spline, Build
 * turns them into samples, and the tests query those by percent or by distance. Percent gives each
 * segment an equal share, while distance follows the real length, and several tests depend on that
 * difference. Other tests cover awkward spacing, splines with too few points, the frame along a
 * slope, partial updates compared with whole builds, and how a point's handles move. Edits to the
 * points show only after Build or Update.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/spline/Spline.h"

namespace {

using engine::Spline;
using engine::SplinePoint;
using engine::SplineType;

// Returns a spline that is already built; a test that changes its points afterwards must build or
// update it again.
Spline Through(const std::vector<glm::vec3>& positions, SplineType type = SplineType::CatmullRom,
               int rate = 10)
{
    Spline s;
    s.type = type;
    s.sampleRate = rate;
    for (const glm::vec3& p : positions)
        s.points.push_back(SplinePoint::At(p));
    s.Build();
    return s;
}

// Compares axis by axis, so a failure names the component that is off. A tolerance of 0 asks for
// equal values.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, float tolerance)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Spline, PassesThroughItsControlPoints)
{
    // Uneven spacing, a turn and a climb: every kind of curve must still meet every control point.
    const std::vector<glm::vec3> road = {{0, 0, 0}, {1, 0, 5}, {-3, 0, 6}, {-3, 2, 14}, {0, 2, 14.2f}};
    struct Case
    {
        const char* what;
        SplineType type;
        int rate;
    };
    const Case cases[] = {
        {"catmull-rom", SplineType::CatmullRom, 10},
        {"catmull-rom, low sample rate", SplineType::CatmullRom, 1},
        {"bezier, handles on the points", SplineType::Bezier, 7},
        {"linear", SplineType::Linear, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Spline s = Through(road, c.type, c.rate);
        // Each segment gives `rate` samples and the last point adds one: five points at rate 10
        // make 4 * 10 + 1 = 41, at rate 1 just 5.
        ASSERT_EQ(s.Samples().size(), (road.size() - 1) * c.rate + 1);
        for (size_t k = 0; k < road.size(); ++k)
        {
            // With four segments, point 1 is at 0.25 and point 2 at 0.5, however far apart they
            // lie. The cast keeps the division from being done in integers.
            const double percent = static_cast<double>(k) / (road.size() - 1);
            ExpectNear(s.EvaluatePosition(percent), road[k], 1e-5f);
            ExpectNear(s.CurvePosition(percent), road[k], 1e-5f);
        }
    }
}

TEST(Spline, BezierFollowsItsHandles)
{
    // Handles pulled out to the right bend the curve right between two points on the z axis.
    Spline s;
    s.type = SplineType::Bezier;
    SplinePoint a = SplinePoint::At({0, 0, 0});
    SplinePoint b = SplinePoint::At({0, 0, 9});
    a.SetTangent2Position({3, 0, 3});
    b.SetTangentPosition({3, 0, 6});
    s.points = {a, b};
    s.Build();
    EXPECT_NEAR(s.EvaluatePosition(0.5).x, 2.25f, 1e-5f); // cubic Bezier midpoint: (0 + 3*3 + 3*3 + 0) / 8
    // The outgoing handle lies at (3, 0, 3) from the point, so the exact direction has x of about
    // 0.71.
    EXPECT_GT(s.Evaluate(0.0).forward.x, 0.5f);           // leaves towards its outgoing handle
}

TEST(Spline, RoadStartOnOnePointNeitherLoopsNorLosesItsDirection)
{
    // A road begins with its first point twice; the curve must not swing back behind the start.
    const Spline s = Through({{0, 0, 0}, {0, 0, 0}, {1, 0, 5}, {0, 0, 10}});
    for (const engine::SplineSample& sample : s.Samples())
    {
        EXPECT_GE(sample.position.z, -1e-5f);
        // The first segment has no length and so no direction of its own; dividing by that length
        // would give a NaN, which fails this check.
        EXPECT_NEAR(glm::length(sample.forward), 1.0f, 1e-4f);
        EXPECT_GT(sample.forward.z, 0.5f);
    }
    // The samples on the doubled point all lie at distance 0, so this lookup must choose a usable
    // direction among them. Straight to the next point, z would be about 0.98.
    EXPECT_GT(s.EvaluateAtDistance(0.0f).forward.z, 0.9f);
}

TEST(Spline, UnevenSpacingDoesNotOvershoot)
{
    // The last point a few centimetres past the one before (the live point just after a commit): a
    // uniform Catmull-Rom would kink past it; the road must stay between its points.
    const Spline s = Through({{0, 0, 0}, {0, 0, 5}, {4, 0, 10}, {4.02f, 0, 10.03f}});
    for (const engine::SplineSample& sample : s.Samples())
    {
        EXPECT_LE(sample.position.z, 10.03f + 1e-4f);
        EXPECT_LE(sample.position.x, 4.02f + 1e-3f);
    }
}

TEST(Spline, DistanceAndPercentAgree)
{
    // Straight, with segments of 2 and 6 units: percent is even per segment, distance is not.
    const Spline s = Through({{0, 0, 0}, {0, 0, 2}, {0, 0, 8}}, SplineType::Linear);
    EXPECT_NEAR(s.Length(), 8.0f, 1e-5f);
    struct Case
    {
        const char* what;
        float distance;
        double percent;
    };
    // Distance 5 is 3 units into the 6 unit segment, so halfway through the second of two equal
    // shares: 0.5 + 0.5 * 0.5 = 0.75.
    const Case cases[] = {
        {"start", 0.0f, 0.0},
        {"the middle control point", 2.0f, 0.5},
        {"halfway along the long segment", 5.0f, 0.75},
        {"end", 8.0f, 1.0},
        {"before the start clamps", -3.0f, 0.0},
        {"past the end clamps", 30.0f, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(s.PercentAtDistance(c.distance), c.percent, 1e-6);
        // The sample found by distance must carry the same percent as the direct conversion, also
        // where the distance is clamped.
        EXPECT_NEAR(s.EvaluateAtDistance(c.distance).percent, c.percent, 1e-6);
        EXPECT_NEAR(s.EvaluateAtDistance(c.distance).position.z, std::clamp(c.distance, 0.0f, 8.0f), 1e-5f);
    }
    EXPECT_NEAR(s.DistanceAtPercent(0.75), 5.0f, 1e-5f);
    // Percent 0.5 is distance 2; 3 units further is distance 5, which is percent 0.75 again.
    EXPECT_NEAR(s.Travel(0.5, 3.0f), 0.75, 1e-6);
    // This would lead to distance -8, so travel stops at the start.
    EXPECT_NEAR(s.Travel(0.5, -10.0f), 0.0, 1e-9);
}

TEST(Spline, FrameFollowsTheRoadUpARamp)
{
    // A 45 degree climb with normals +y: up tilts back square to the road, right stays +x.
    const Spline s = Through({{0, 0, 0}, {0, 3, 3}, {0, 6, 6}}, SplineType::Linear);
    const engine::SplineSample mid = s.Evaluate(0.5);
    // Each component of a unit vector at 45 degrees, about 0.707.
    const float h = std::sqrt(0.5f);
    ExpectNear(mid.forward, {0, h, h}, 1e-5f);
    // Square to forward, since h * h - h * h = 0, and still pointing upwards.
    ExpectNear(mid.up, {0, h, -h}, 1e-5f);
    ExpectNear(mid.Right(), {1, 0, 0}, 1e-5f);
    // The rotation must turn the local +z axis into the direction of travel, which is how objects
    // on the road come to face along it.
    ExpectNear(mid.Rotation() * glm::vec3(0, 0, 1), mid.forward, 1e-5f);
}

TEST(Spline, ProjectFindsTheNearestPlace)
{
    const Spline s = Through({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}, SplineType::Linear);
    // The nearest place is (0, 0, 6), halfway along the second of two segments, so 0.75. The next
    // two points lie beyond the ends and must give the ends themselves.
    EXPECT_NEAR(s.Project({3, 1, 6}), 0.75, 1e-6);
    EXPECT_NEAR(s.Project({0, 0, -5}), 0.0, 1e-9);
    EXPECT_NEAR(s.Project({0, 0, 50}), 1.0, 1e-9);
}

TEST(Spline, ShowsTheCurveAsOfItsLastBuild)
{
    Spline s = Through({{0, 0, 0}, {0, 0, 4}});
    // Writing to the points alone changes nothing that queries see: the length stays 4 until
    // Build.
    s.points.push_back(SplinePoint::At({0, 0, 9}));
    EXPECT_NEAR(s.Length(), 4.0f, 1e-5f);
    s.Build();
    EXPECT_NEAR(s.Length(), 9.0f, 1e-4f);
}

TEST(Spline, EmptyAndSinglePointSplinesAreSafe)
{
    // With no points the queries still answer, with zero values, although the spline doesn't count
    // as built.
    Spline empty;
    empty.Build();
    EXPECT_FALSE(empty.IsBuilt());
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_EQ(empty.PercentAtDistance(3.0f), 0.0);
    ExpectNear(empty.EvaluateAtDistance(3.0f).position, {0, 0, 0}, 0.0f);

    const Spline one = Through({{2, 1, 3}});
    EXPECT_EQ(one.Samples().size(), 1u);
    EXPECT_EQ(one.Length(), 0.0f);
    // With a single sample every percent leads to the same place.
    ExpectNear(one.Evaluate(0.7).position, {2, 1, 3}, 0.0f);
    EXPECT_EQ(one.Project({9, 9, 9}), 0.0);
}

// A partial update after a change at the end keeps the start and gives exactly what a whole build gives.
TEST(Spline, UpdateFromAChangedPointMatchesAWholeBuild)
{
    // The doubled first point puts a segment of no length into the part that a partial update has
    // to keep.
    const std::vector<glm::vec3> road = {{0, 0, 0}, {0, 0, 0}, {1, 0, 3}, {-2, 0, 5}, {-2, 1, 9}, {0, 1, 12}};
    struct Case
    {
        const char* what;
        SplineType type;
        int changed; // first control point changed
        // When set, `changed` is the index the new point gets: 6, one past the last of the six
        // points.
        bool append;
        // False when the first point moves, because then no sample before the change is left to
        // keep.
        bool keepsStart;
    };
    const Case cases[] = {
        {"last point moved", SplineType::CatmullRom, 5, false, true},
        {"point appended", SplineType::CatmullRom, 6, true, true},
        {"middle point moved", SplineType::CatmullRom, 4, false, true},
        {"first point moved", SplineType::CatmullRom, 0, false, false},
        {"bezier, last moved", SplineType::Bezier, 5, false, true},
        {"linear, appended", SplineType::Linear, 6, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Spline partial = Through(road, c.type, 4);
        if (c.append)
            partial.points.push_back(SplinePoint::At({1, 1, 15}));
        else
            partial.points[static_cast<size_t>(c.changed)].SetPosition(road[static_cast<size_t>(c.changed)] +
                                                                        glm::vec3(0.5f, 0.2f, 0.3f));
        // The argument promises that the control points before it are as they were at the last
        // build.
        partial.Update(c.changed);
        // A first changed sample above 0 shows that part of the old samples was kept, so the
        // update wasn't simply a whole build.
        EXPECT_EQ(partial.FirstChangedSample() > 0, c.keepsStart);

        // Copied after the edit, so both splines have the same points, type and rate and differ
        // only in how their samples were made.
        Spline whole = partial;
        whole.Build();
        ASSERT_EQ(partial.Samples().size(), whole.Samples().size());
        for (size_t i = 0; i < whole.Samples().size(); ++i)
        {
            ExpectNear(partial.Samples()[i].position, whole.Samples()[i].position, 1e-6f);
            ExpectNear(partial.Samples()[i].forward, whole.Samples()[i].forward, 1e-6f);
            ExpectNear(partial.Samples()[i].up, whole.Samples()[i].up, 1e-6f);
            EXPECT_DOUBLE_EQ(partial.Samples()[i].percent, whole.Samples()[i].percent);
            EXPECT_NEAR(partial.SampleDistance(static_cast<int>(i)), whole.SampleDistance(static_cast<int>(i)), 1e-5f);
        }
    }
}

TEST(SplinePoint, HandlesMoveByTheirType)
{
    SplinePoint p = SplinePoint::At({1, 0, 0});
    p.tangent = {1, 0, -1};
    p.tangent2 = {3, 0, 0};
    // The point moves by (0, 5, 0), and each handle is a position that must shift by the same
    // amount.
    p.SetPosition({1, 5, 0}); // both handles come along
    ExpectNear(p.tangent, {1, 5, -1}, 0.0f);
    ExpectNear(p.tangent2, {3, 5, 0}, 0.0f);

    struct Case
    {
        const char* what;
        engine::SplinePointType type;
        glm::vec3 want;
    };
    // The first handle goes to (0, 0, -3) from the point. Mirrored puts the second at (0, 0, 3)
    // from it; free turns it the same way but keeps its old length of 2, the distance from x = 1
    // to x = 3.
    const Case cases[] = {
        {"mirrored: opposite, same length", engine::SplinePointType::SmoothMirrored, {1, 5, 3}},
        {"free: opposite, keeps its own length", engine::SplinePointType::SmoothFree, {1, 5, 2}},
        {"broken: left alone", engine::SplinePointType::Broken, {3, 5, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A copy for each case, so all of them start from the same two handles.
        SplinePoint q = p;
        q.type = c.type;
        q.SetTangentPosition({1, 5, -3});
        ExpectNear(q.tangent2, c.want, 1e-6f);
    }
}

} // namespace
