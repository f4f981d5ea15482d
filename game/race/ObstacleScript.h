#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

/// One obstacle on the course: shows the child of its kind. Traffic makes its own cars; the movers of
/// ManyMove are started half a cycle apart; every other kind moves by its own animator.
class ObstacleScript : public engine::Component
{
public:
    enum class Obstacle : int32_t
    {
        MoveRight = 0,
        Rotate = 1,
        Spin = 2,
        Swing = 3,
        Car = 4,
        TwoDoors = 5,
        Sweeper = 6,
        ManyMove = 7,
    };

    Obstacle obstacle = Obstacle::MoveRight;
    engine::Ref<engine::SceneObject> objMoveRight;
    engine::Ref<engine::SceneObject> objRotate;
    engine::Ref<engine::SceneObject> objSpin;
    engine::Ref<engine::SceneObject> objSwing;
    engine::Ref<engine::SceneObject> objCar; // its first child is the lane parent of the traffic
    engine::Template prefCar;                // a traffic car: CarScript on its root
    engine::Ref<engine::SceneObject> objTwoDoors;
    engine::Ref<engine::SceneObject> objSweeper;
    engine::Ref<engine::SceneObject> objManyMove;

protected:
    void OnStart() override;
    void OnEditorChange() override { SetObstacle(); }

private:
    void SetObstacle();    // the child of `obstacle` active, the other seven not
    void SpawnCars();      // two lanes of traffic under objCar's first child
    void SetAllAnimator(); // the movers' "manyMove" states staggered over half a cycle
    void Spawn();          // traffic for a Car obstacle; kept for the template, nothing calls it

    std::vector<engine::Animator*> anims; // the movers under objManyMove, in hierarchy order
    glm::vec3 v3{0.0f, 0.0f, -6.0f};      // next traffic car's place in the lane parent's space
};
