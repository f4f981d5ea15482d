/*
 * Shows the one child that fits the obstacle's kind, then does the extra set-up two kinds need:
 * traffic is spawned into two lanes, and grouped movers are spread over their animation. The
 * choice of child comes first and also runs on an editor change, which spawns and starts nothing.
 */
#include "game/race/ObstacleScript.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/race/CarScript.h"

void ObstacleScript::OnStart()
{
    SetObstacle();
    if (obstacle == Obstacle::Car)
        SpawnCars();
    if (obstacle == Obstacle::ManyMove)
        SetAllAnimator();
}

void ObstacleScript::SetObstacle()
{
    objMoveRight->SetActive(obstacle == Obstacle::MoveRight);
    objRotate->SetActive(obstacle == Obstacle::Rotate);
    objSpin->SetActive(obstacle == Obstacle::Spin);
    objSwing->SetActive(obstacle == Obstacle::Swing);
    objCar->SetActive(obstacle == Obstacle::Car);
    objTwoDoors->SetActive(obstacle == Obstacle::TwoDoors);
    objSweeper->SetActive(obstacle == Obstacle::Sweeper);
    objManyMove->SetActive(obstacle == Obstacle::ManyMove);
}

void ObstacleScript::SpawnCars()
{
    engine::Transform& lanes = objCar->transform.GetChild(0);
    engine::Random& random = GetEngine().random;
    for (int lane = 0; lane < 2; ++lane)
    {
        const float speed = random.Range(1.0f, 1.5f); // one speed for the whole lane
        // v3 is a member and still holds the first lane's last place; without this reset the
        // second lane would get a single car.
        v3.z = -6.0f;
        do
        {
            engine::SceneObject& car = Object().GetScene().Instantiate(prefCar, &lanes.Object());
            v3.x = lane == 0 ? -0.25f : 0.25f;
            // The limit is tested after placing, so the last car stands beyond 4. Steps of 2 give
            // -4, -2, 0, 2, 4, 6; steps of 2.5 end at 6.5 after five cars.
            v3.z += random.Range(2.0f, 2.5f);
            car.transform.localPosition = v3;
            car.transform.SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
            car.Get<CarScript>()->Init(speed);
        } while (v3.z <= 4.0f);
    }
}

void ObstacleScript::SetAllAnimator()
{
    anims = objManyMove->GetAllInChildren<engine::Animator>();
    const int n = static_cast<int>(anims.size());
    // Four movers start at 0, -0.125, -0.25 and -0.375. With no movers the loop does not run, so n
    // is not divided by at zero.
    for (int i = 0; i < n; ++i)
        anims[static_cast<size_t>(i)]->Play("manyMove", 0,
                                            -0.5f * static_cast<float>(i) / static_cast<float>(n));
}

void ObstacleScript::Spawn()
{
    if (obstacle == Obstacle::Car)
        SpawnCars();
}
