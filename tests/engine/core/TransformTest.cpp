/*
 * Local and world poses are checked against each other through parents with position, rotation and
 * scale. Changing a parent either keeps the world pose and recomputes the local one, or the
 * reverse. The tests also cover the conversion to Euler angles and back, and the ban on cycles in
 * the tree.
 */
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"

namespace {
void ExpectNear(const glm::vec3& got, const glm::vec3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}
} // namespace

TEST(Transform, WorldPoseFollowsTheParents)
{
    engine::HeadlessEngine h;
    engine::SceneObject& parent = h.ActiveScene().Create("parent");
    engine::SceneObject& child = h.ActiveScene().Create("child", parent);
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.SetLocalEulerAngles({0, 90, 0});
    parent.transform.localScale = {2, 2, 2};
    child.transform.localPosition = {0, 0, 1};
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by 10
    // along x, which gives 12.
    ExpectNear(child.transform.Position(), {12, 0, 0}); // +90 about y turns forward (+z) to +x
    ExpectNear(child.transform.Forward(), {1, 0, 0});
    ExpectNear(child.transform.LossyScale(), {2, 2, 2});
    // Setting a world position runs the same steps backwards: subtracting the parent leaves (0, 5,
    // 0), the turn about y does not change it, and halving gives 2.5.
    child.transform.SetPosition({10, 5, 0});
    ExpectNear(child.transform.localPosition, {0, 2.5f, 0});
}

TEST(Transform, ReparentKeepsOrDropsTheWorldPose)
{
    // The new parent stands at x = 5. Keeping world x at 1 needs a local x of 1 - 5 = -4, while
    // keeping local x at 1 moves the object to world x = 6.
    struct Case
    {
        const char* what;
        bool worldPositionStays;
        glm::vec3 wantWorld;
        glm::vec3 wantLocal;
    };
    const Case cases[] = {
        {"keeps the world pose", true, {1, 2, 3}, {-4, 2, 3}},
        {"keeps the local values", false, {6, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::HeadlessEngine h;
        engine::SceneObject& a = h.ActiveScene().Create("a");
        engine::SceneObject& b = h.ActiveScene().Create("b");
        b.transform.localPosition = {5, 0, 0};
        a.transform.localPosition = {1, 2, 3};
        a.transform.SetParent(&b.transform, c.worldPositionStays);
        ExpectNear(a.transform.Position(), c.wantWorld);
        ExpectNear(a.transform.localPosition, c.wantLocal);
        EXPECT_EQ(b.transform.ChildCount(), 1);
    }
}

TEST(Transform, EulerAnglesRoundTrip)
{
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 0}, {0, 270, 15}, {80, 0, 0}};
    for (const glm::vec3& deg : cases)
    {
        SCOPED_TRACE(testing::Message() << deg.x << "," << deg.y << "," << deg.z);
        const glm::quat q = engine::Transform::Euler(deg);
        // The rotations are compared and not the angles, because different angles can mean the
        // same turn, such as 350 and -10 degrees.
        const glm::quat back = engine::Transform::Euler(engine::Transform::ToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
}

TEST(Transform, NoObjectBecomesItsOwnAncestor)
{
    engine::HeadlessEngine h;
    engine::SceneObject& a = h.ActiveScene().Create("a");
    engine::SceneObject& b = h.ActiveScene().Create("b", a);
    // Since b already hangs under a, this would close a loop, and walking up the parents would
    // never end. The lookup below shows that the refused call left the tree as it was.
    EXPECT_THROW(a.transform.SetParent(&b.transform), engine::AssertionFailed);
    EXPECT_EQ(a.transform.Find("b"), &b.transform);
    EXPECT_EQ(a.transform.Find("missing"), nullptr);
}
