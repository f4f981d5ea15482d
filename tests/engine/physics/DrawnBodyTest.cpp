#include "PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/scene/DrawnPoses.h"
#include "engine/scene/SceneObject.h"

namespace {

struct Seen
{
    glm::vec3 drawn{0.0f};
    glm::vec3 realBefore{0.0f}; // the game's pose when the frame is drawn
    glm::vec3 realAfter{0.0f};  // and once it has been drawn
    glm::quat rotationBefore{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rotationAfter{1.0f, 0.0f, 0.0f, 0.0f};
};

Seen Look(engine::HeadlessEngine& headless, engine::Transform& t)
{
    Seen s;
    s.realBefore = t.localPosition;
    s.rotationBefore = t.localRotation;
    {
        const engine::DrawnPoses::Drawing drawing(headless.GetEngine());
        s.drawn = t.Position();
    }
    s.realAfter = t.localPosition;
    s.rotationAfter = t.localRotation;
    return s;
}

engine::SceneObject& FallingBall(PhysicsTestWorld& w)
{
    engine::SceneObject& ball = w.Object("ball", {0.0f, 50.0f, 0.0f});
    ball.Add<engine::SphereCollider>(engine::SphereColliderDef{.radius = 0.5f});
    ball.Add<engine::RigidBody>(engine::RigidBodyDef{.angularVelocity = {0.0f, 3.0f, 0.0f}});
    return ball;
}

} // namespace

// A body falls in the physics steps only; drawn between the last two steps it moves in every frame at any
// refresh rate, evenly, one step behind the game, and the game's own pose is never touched.
TEST(DrawnBody, AFallingBodyIsDrawnMovingInEveryFrameAtAnyRefreshRate)
{
    for (const double hz : {30.0, 60.0, 90.0, 120.0, 144.0, 165.0})
    {
        SCOPED_TRACE(hz);
        PhysicsTestWorld w;
        w.headless.GetPlatform().frameSeconds = 1.0 / hz;
        engine::Transform& t = FallingBall(w).transform;
        w.headless.RunFrames(static_cast<int>(hz / 2)); // under way
        const float step = w.headless.GetEngine().time.fixedDeltaTime;
        float lastY = Look(w.headless, t).drawn.y;
        float lastSpeed = -1.0f;
        int stillFrames = 0;
        for (int f = 0; f < static_cast<int>(hz); ++f)
        {
            w.headless.RunFrames(1);
            const Seen s = Look(w.headless, t);
            EXPECT_EQ(s.realAfter, s.realBefore) << "frame " << f << ": drawing moved the body";
            EXPECT_EQ(s.rotationAfter, s.rotationBefore) << "frame " << f;
            if (s.drawn.y >= lastY)
                ++stillFrames;
            // One step behind the game at most: between where the game is and where it was a step ago.
            EXPECT_GE(s.drawn.y, s.realBefore.y - 1e-4f) << "frame " << f;
            const float perStep = std::abs(t.Object().Get<engine::RigidBody>()->Velocity().y) * step;
            EXPECT_LE(s.drawn.y, s.realBefore.y + perStep * 1.01f + 1e-4f) << "frame " << f;
            // Evenly: the drawn speed grows with gravity, never jumps between frames.
            const float speed = (lastY - s.drawn.y) * static_cast<float>(hz);
            if (lastSpeed > 0.0f)
            {
                EXPECT_NEAR(speed, lastSpeed, 9.81f * 2.0f / static_cast<float>(hz) + 0.2f) << "frame " << f;
            }
            lastSpeed = speed;
            lastY = s.drawn.y;
        }
        EXPECT_EQ(stillFrames, 0);
    }
}

// What was put somewhere by code outside the steps, or is moved each frame, is drawn where it stands:
// a body placed on a new spot is never drawn sweeping across the gap.
TEST(DrawnBody, ABodyPutSomewhereOrMovedEachFrameIsDrawnWhereItStands)
{
    PhysicsTestWorld w;
    w.headless.GetPlatform().frameSeconds = 1.0 / 144.0;
    engine::SceneObject& ball = FallingBall(w);
    engine::SceneObject& mover = w.KinematicSphere("mover", {10.0f, 0.0f, 0.0f}, 0.5f);
    w.headless.RunFrames(30);
    for (int f = 0; f < 20; ++f)
    {
        SCOPED_TRACE(f);
        const glm::vec3 spot(100.0f + static_cast<float>(f), 20.0f, 0.0f);
        ball.transform.SetPosition(spot); // a respawn between steps
        mover.transform.SetPosition({10.0f, 0.0f, static_cast<float>(f) * 0.1f});
        EXPECT_EQ(Look(w.headless, ball.transform).drawn, spot);
        EXPECT_EQ(Look(w.headless, mover.transform).drawn, mover.transform.Position());
        w.headless.RunFrames(1);
        const Seen s = Look(w.headless, ball.transform);
        // After a step from the new spot, drawn between the spot and where the step left the ball.
        EXPECT_LE(glm::distance(s.drawn, spot), glm::distance(s.realBefore, spot) + 1e-5f);
        EXPECT_LT(glm::distance(s.drawn, spot), 0.1f);
    }
}

TEST(DrawnBody, ABodyDestroyedOrTurnedOffIsLeftAlone)
{
    PhysicsTestWorld w;
    w.headless.GetPlatform().frameSeconds = 1.0 / 144.0;
    engine::SceneObject& a = FallingBall(w);
    engine::SceneObject& b = FallingBall(w);
    w.headless.RunFrames(20);
    auto& drawn = w.headless.GetEngine().GetSystem<engine::DrawnPoses>();
    EXPECT_EQ(drawn.TrackedCount(), 2);
    w.Scene().Destroy(a);
    b.Get<engine::RigidBody>()->SetEnabled(false);
    w.headless.RunFrames(1);
    const glm::vec3 at = b.transform.Position();
    EXPECT_EQ(Look(w.headless, b.transform).drawn, at);
    w.headless.RunFrames(3);
    EXPECT_EQ(drawn.TrackedCount(), 0);
}

namespace {

// A back end that "draws": it notes where a body stands while each frame is drawn.
struct SeeingPlatform : engine::HeadlessPlatform
{
    engine::Transform* watched = nullptr;
    std::vector<float> drawnY;
    bool CanRender() const override { return true; }
    void Render(engine::Engine&) override
    {
        if (watched)
            drawnY.push_back(watched->Position().y);
    }
};

} // namespace

// Through the real frame: the window draws the falling body between the steps, and the game, which never
// sees the drawn pose, runs exactly as it runs without a window.
TEST(DrawnBody, TheFrameDrawsBetweenTheStepsAndTheGameRunsAsWithoutAWindow)
{
    std::vector<float> realY[2];
    std::vector<float> drawnY;
    for (int window = 0; window < 2; ++window)
    {
        SeeingPlatform platform;
        platform.frameSeconds = 1.0 / 144.0;
        engine::Engine e(platform);
        engine::SceneObject& ball = e.scene.Create("ball");
        ball.transform.SetPosition({0.0f, 50.0f, 0.0f});
        ball.Add<engine::SphereCollider>(engine::SphereColliderDef{.radius = 0.5f});
        ball.Add<engine::RigidBody>();
        if (window)
            platform.watched = &ball.transform;
        for (int f = 0; f < 144; ++f)
        {
            if (!window)
                platform.watched = nullptr;
            engine::RunFrame(e);
            realY[window].push_back(ball.transform.Position().y);
        }
        drawnY = platform.drawnY;
    }
    EXPECT_EQ(realY[0], realY[1]);
    ASSERT_EQ(drawnY.size(), 144u);
    int still = 0;
    for (size_t f = 1; f < drawnY.size(); ++f)
        still += drawnY[f] >= drawnY[f - 1] && realY[1][f] < 50.0f - 1e-3f;
    EXPECT_EQ(still, 0);
    // The game's body moves in 60 of the 144 frames only.
    int realMoves = 0;
    for (size_t f = 1; f < realY[1].size(); ++f)
        realMoves += realY[1][f] != realY[1][f - 1];
    EXPECT_GE(realMoves, 59);
    EXPECT_LE(realMoves, 60);
}
