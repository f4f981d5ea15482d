/*
 * These tests fix the edge behaviour of the math helpers: steps that would overshoot, factors
 * outside 0 to 1, and directions without a heading. Plain numbers and vectors are compared with
 * worked results. Rotations are compared by the absolute dot product, since a quaternion and its
 * negative describe the same turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"

using namespace engine::Mathf;

TEST(Mathf, MoveTowardsStepsByAtMostTheGivenAmountAndNeverOvershoots)
{
    struct Case
    {
        float from, to, step, want;
    };
    // In the second row only 1 is left to go, so a step of 3 lands on 10 and not on 12. The last
    // row shows that a step of 0 stays put.
    const Case cases[] = {{0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 4, 6}, {1, 0, 4, 0}, {5, 5, 1, 5}, {2, 7, 0, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_FLOAT_EQ(MoveTowards(c.from, c.to, c.step), c.want);
    }
    // Vectors: along the straight line, landing exactly on the target.
    EXPECT_EQ(MoveTowards(glm::vec3(0, 0, 0), glm::vec3(3, 4, 0), 2.5f), glm::vec3(1.5f, 2.0f, 0.0f));
    // The distance is 5, by the 3-4-5 triangle, so a step of 2.5 covers half the way and this one
    // all of it.
    EXPECT_EQ(MoveTowards(glm::vec3(0, 0, 0), glm::vec3(3, 4, 0), 5.0f), glm::vec3(3, 4, 0));
    // With no distance left there is no direction to normalise, and dividing by the length would
    // give NaN.
    EXPECT_EQ(MoveTowards(glm::vec3(1, 1, 1), glm::vec3(1, 1, 1), 0.0f), glm::vec3(1, 1, 1));
}

TEST(Mathf, LerpClampsItsFactor)
{
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    // Without the clamp, a factor of 8 would give 2 + 2 * 8 = 18.
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 8.0f), 4.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(Lerp(glm::vec3(0), glm::vec3(2, 4, 6), 1.5f), glm::vec3(2, 4, 6));
}

TEST(Mathf, RotationLerpTakesTheShorterWayAndStaysNormalised)
{
    const glm::quat a = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    const glm::quat b = glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 1, 0));
    // -b is the same rotation as b; the halfway point must be 30 degrees either way.
    for (const glm::quat& target : {b, -b})
    {
        const glm::quat mid = Lerp(a, target, 0.5f);
        EXPECT_NEAR(glm::length(mid), 1.0f, 1e-6f);
        EXPECT_NEAR(std::abs(glm::dot(mid, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)))), 1.0f, 1e-6f);
    }
    EXPECT_NEAR(std::abs(glm::dot(Lerp(a, b, 3.0f), b)), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(Lerp(a, b, -1.0f), a)), 1.0f, 1e-6f);
}

TEST(Mathf, YawLookRotationIgnoresHeight)
{
    // Yaw is measured from +z towards +x. For (3, 7, 3) the 7 is ignored and the equal x and z
    // give 45 degrees.
    const struct
    {
        glm::vec3 direction;
        float yaw; // degrees
    } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{3, 7, 3}, 45}, {{0, -2, -1}, 180}, {{-1, 0, 0}, -90}};
    for (const auto& c : cases)
    {
        const glm::quat q = LookRotationYaw(c.direction);
        const glm::vec3 forward = q * glm::vec3(0, 0, 1);
        EXPECT_NEAR(forward.y, 0.0f, 1e-6f);
        EXPECT_NEAR(std::abs(glm::dot(q, glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)))), 1.0f, 1e-5f);
    }
    // Straight up or down has no heading: no turn at all rather than a NaN.
    const glm::quat up = LookRotationYaw({0, 5, 0});
    // The glm constructor takes w first, so this is the identity rotation.
    EXPECT_EQ(up, glm::quat(1, 0, 0, 0));
}
