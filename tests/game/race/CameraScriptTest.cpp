#include "RaceFlow.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "game/race/CameraScript.h"
#include "game/shell/SA.h"

namespace {

// Yaw in degrees, -180..180, of a rotation about the vertical axis.
float Yaw(const glm::quat& q)
{
    const glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

} // namespace

class ChaseCamera : public RaceFlow
{
protected:
    CameraScript& Cam() { return *CameraScript::scr; }
    engine::Transform& CamTr() { return *CameraScript::tr; }
    float Fov() { return engine::Camera::Main()->fieldOfView; }
};

TEST_F(ChaseCamera, WhileDrawingItTrailsTheDrawPointAndKeepsItsStartRotation)
{
    Boot(0);
    StartLevel();
    const glm::quat start = engine::Transform::Euler(Cam().v3Rot);
    EXPECT_LT(1.0f - std::abs(glm::dot(CamTr().Rotation(), start)), 1e-6f);
    // Put the camera 6 units off its place: each frame closes 8/60 of the gap.
    const glm::vec3 goal = DrawPoint() + Cam().v3Pos;
    CamTr().SetPosition(goal - glm::vec3(0.0f, 0.0f, 6.0f));
    Run(1);
    EXPECT_NEAR(glm::distance(CamTr().Position(), DrawPoint() + Cam().v3Pos), 6.0f * (1.0f - 8.0f / 60.0f), 1e-3f);
    Stroke({360, 100}, {500, 600}, 30);
    EXPECT_LT(1.0f - std::abs(glm::dot(CamTr().Rotation(), start)), 1e-6f);
    EXPECT_FLOAT_EQ(Fov(), 60.0f) << "the view widens only after the drawing";
}

TEST_F(ChaseCamera, SwingsBackOntoTheCarsTargetAndStopsExactlyThere)
{
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    EXPECT_TRUE(Cam().moveBack);
    int frames = 0;
    while (Cam().moveBack && frames < 300)
    {
        Run(1);
        ++frames;
    }
    ASSERT_FALSE(Cam().moveBack);
    EXPECT_LT(glm::distance(CamTr().localPosition, MyCar().cameraFollow->Position()), 1e-4f);
    // 100 units per second from the top of the ramp: one or two seconds, not the slow chase.
    EXPECT_LT(frames, 150);
}

TEST_F(ChaseCamera, TheRigTurnsAThirdAsFarAsTheCar)
{
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    MyCar().GetSplineFollower()->SetEnabled(false); // the test turns the car itself
    Run(1);
    const struct
    {
        float carYaw;
        float rigYaw;
    } cases[] = {{350.0f, -10.0f / 3.0f}, {90.0f, 30.0f}, {180.0f, 60.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.carYaw);
        MyCar().GetTransform().SetLocalEulerAngles({0.0f, c.carYaw, 0.0f});
        Run(1);
        const engine::Transform& rig = *MyCar().cameraFollow->Parent();
        EXPECT_NEAR(Yaw(rig.localRotation), c.rigYaw, 1e-3f);
        EXPECT_LT(glm::distance(rig.Position(), MyCar().GetPosition()), 1e-5f);
    }
}

TEST_F(ChaseCamera, HoldingTheFingerWidensTheViewToSixtySixInSixTenths)
{
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    headless->Press({360, 400});
    Run(35);
    // The camera steps after the car has moved in the frame: the rig sits on the car's pose of this frame.
    EXPECT_GT(MyCar().speedNow, 5.0f);
    EXPECT_EQ(MyCar().cameraFollow->Parent()->Position(), MyCar().GetPosition());
    EXPECT_GT(Fov(), 65.5f);
    EXPECT_LT(Fov(), 66.0f);
    Run(2);
    EXPECT_FLOAT_EQ(Fov(), 66.0f);
    headless->Release({360, 400});
    Run(37);
    EXPECT_FLOAT_EQ(Fov(), 60.0f);

    // After the level has ended the view stays where it is, whatever the finger does.
    headless->Press({360, 400});
    Run(18);
    StandardAssets::SA::End(true, 0);
    const float frozen = Fov();
    EXPECT_GT(frozen, 62.0f);
    Run(30);
    EXPECT_FLOAT_EQ(Fov(), frozen);
    headless->Release({360, 400});
    Run(30);
    EXPECT_FLOAT_EQ(Fov(), frozen);
}

TEST_F(ChaseCamera, AfterTheCourseEndItRisesWithTheCarAndTheRigStaysBehind)
{
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    headless->Press({360, 400});
    ASSERT_TRUE(headless->RunUntil([&] { return MyCar().reachedEnd; }, 900));
    const glm::vec3 rigAt = MyCar().cameraFollow->Parent()->Position();
    Run(90);
    EXPECT_EQ(MyCar().cameraFollow->Parent()->Position(), rigAt) << "the rig no longer follows the car";
    const glm::vec3 want = MyCar().GetPosition() + Cam().v3PosDriveUp;
    EXPECT_LT(glm::distance(CamTr().Position(), want), 3.0f);
    headless->Release({360, 400});
    Run(1);
}

TEST_F(ChaseCamera, AnOpponentLeavingItsRoadSwitchesTheCameraToPhysicsSteps)
{
    Boot(1);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    EXPECT_TRUE(Cam().normalUpdate);
    // The player's car stays at the start; the opponent, its draw point in the course end before GO!,
    // is sent off its road's end.
    FollowScript& other = *GameManager::scr->GetPlayers()[1]->follow;
    ASSERT_TRUE(headless->RunUntil([&] { return !other.GetSplineFollower()->Enabled(); }, 1500));
    EXPECT_FALSE(Cam().normalUpdate);
    EXPECT_TRUE(MyCar().GetSplineFollower()->Enabled());
    EXPECT_FLOAT_EQ(other.speedNow, 0.0f);
    EXPECT_NE(other.Object().Layer(), 12) << "layer 12 is the player's car's only";
    // The camera now moves in the physics steps and still chases the standing car.
    Run(30);
    EXPECT_LT(glm::distance(CamTr().localPosition, MyCar().cameraFollow->Position()), 0.5f);
}
