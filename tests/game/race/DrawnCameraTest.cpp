#include "RaceFlow.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/DrawnPoses.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "game/race/CameraScript.h"

namespace {

struct Drawn
{
    glm::vec3 camera{0.0f};
    glm::vec3 car{0.0f};
    glm::vec3 opponent{0.0f};
    float fov = 0.0f;
};

} // namespace

// Once a car has left its road's end the chase camera steps with the physics (60 steps a second) while the
// player's car on its road moves in every frame. Drawn between the steps, the camera keeps up in every
// frame at the refresh rates phones run at.
class DrawnCamera : public RaceFlow
{
protected:
    FollowScript& Opponent() { return *GameManager::scr->GetPlayers()[1]->follow; }

    /// The camera and the cars as the window draws this frame.
    Drawn Look()
    {
        const engine::DrawnPoses::Drawing drawing(Engine());
        return {CameraScript::tr->Position(), MyCar().GetTransform().Position(),
                Opponent().GetTransform().Position(), engine::Camera::Main()->fieldOfView};
    }

    /// Level 1 of the plain course: the opponent's draw point is in the course end before "GO!", so it
    /// leaves its road's end while the player's car still stands at the start.
    void UntilTheOpponentIsOffItsRoad(double hz)
    {
        Boot(1);
        StartLevel();
        DrawIntoTheEnd();
        RunUntilGo();
        headless->GetPlatform().frameSeconds = 1.0 / hz;
        ASSERT_TRUE(headless->RunUntil([&] { return !Opponent().GetSplineFollower()->Enabled(); },
                                       static_cast<int64_t>(30 * hz)));
        ASSERT_FALSE(CameraScript::scr->normalUpdate);
    }
};

TEST_F(DrawnCamera, WithAnOpponentOffItsRoadTheCameraAndEveryCarMoveInEveryFrame)
{
    for (const double hz : {60.0, 90.0, 120.0, 144.0})
    {
        SCOPED_TRACE(hz);
        Restart();
        UntilTheOpponentIsOffItsRoad(hz);
        if (HasFatalFailure())
            return;

        // The opponent flies off its road's end as a physics body: drawn moving in every frame. Drawn one
        // step behind the game from now on, it shows its launch pose once more in the first frame whose
        // step starts the flight (at 60 and 120 Hz); from then on it moves in every frame.
        Run(1);
        Drawn last = Look();
        int opponentStill = 0;
        for (int f = 0; f < static_cast<int>(0.4 * hz); ++f)
        {
            Run(1);
            const Drawn now = Look();
            if (glm::distance(now.opponent, last.opponent) < 1e-3f)
                ++opponentStill;
            last = now;
        }
        EXPECT_EQ(opponentStill, 0) << "frames in which the flying opponent stood still";

        // The player drives: the view widens in every frame while the finger is held (6 degrees in 0.6 s);
        // once the car is at its top speed and the camera has caught up, measure.
        headless->Press({360, 400});
        int fovStill = 0;
        for (int f = 0; f < static_cast<int>(0.5 * hz); ++f)
        {
            Run(1);
            const Drawn now = Look();
            // Drawn a step behind, the widening shows from the first frame after the step that began it.
            if (f > 1 && now.fov <= last.fov)
                ++fovStill;
            last = now;
        }
        EXPECT_EQ(fovStill, 0) << "frames in which the widening view stood still";
        Run(static_cast<int>(1.9 * hz));
        ASSERT_FLOAT_EQ(MyCar().speedNow, MyCar().TopSpeed());
        ASSERT_TRUE(MyCar().GetSplineFollower()->Enabled()) << "still on its road";
        last = Look();
        int cameraStill = 0, carStill = 0;
        float nearest = 1e9f, farthest = 0.0f;
        const int frames = static_cast<int>(hz);
        for (int f = 0; f < frames; ++f)
        {
            Run(1);
            const Drawn now = Look();
            if (glm::distance(now.camera, last.camera) < 1e-3f)
                ++cameraStill;
            if (glm::distance(now.car, last.car) < 1e-3f)
                ++carStill;
            const float d = glm::distance(now.camera, now.car);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
            last = now;
        }
        ASSERT_TRUE(MyCar().GetSplineFollower()->Enabled()) << "measured on its road";
        EXPECT_EQ(cameraStill, 0) << "of " << frames << " frames";
        EXPECT_EQ(carStill, 0) << "of " << frames << " frames";
        EXPECT_LT((farthest - nearest) / nearest, 0.01f) << "camera to car " << nearest << " .. " << farthest;
        headless->Release({360, 400});
    }
}

// Drawing never changes the race: the same run, looked at as the window draws every frame or never looked
// at, ends in the same state.
TEST_F(DrawnCamera, DrawingBetweenTheStepsLeavesTheRaceAsItIs)
{
    uint64_t hashes[2] = {};
    for (int looked = 0; looked < 2; ++looked)
    {
        SCOPED_TRACE(looked);
        Restart();
        UntilTheOpponentIsOffItsRoad(144.0);
        if (HasFatalFailure())
            return;
        headless->Press({360, 400});
        for (int f = 0; f < 600; ++f)
        {
            Run(1);
            if (looked)
                Look();
        }
        hashes[looked] = Engine().StateHash();
        headless->Release({360, 400});
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}
