#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Transform;
} // namespace engine

class FollowScript;

/// The chase camera: follows the draw point while the player draws, looks at the run-out ramp, swings
/// back behind the car, chases it (wider while the finger is held) and rises with it after the course
/// end. It moves the player's camera rig along with the car.
///
/// Its step runs after the cars have moved in the same frame (ChaseCameraSystem): once per frame while
/// `normalUpdate` is true, once per physics step after that, when the cars fly as physics bodies. Stepping
/// with the physics, it is drawn between its last two steps (engine::DrawnPoses), like the bodies, so the
/// view moves in every frame at any refresh rate; the game reads where it really stands.
class CameraScript : public engine::Component
{
public:
    static constexpr float baseFov = 60.0f; // degrees
    static constexpr float maxWiden = 6.0f; // degrees while the finger is held

    inline static CameraScript* scr = nullptr;
    inline static engine::Transform* tr = nullptr; // the camera's transform
    glm::vec3 v3Pos{0.0f};         // start position, and offset from the draw point while drawing
    glm::vec3 v3Rot{0.0f};         // start rotation, Euler degrees
    glm::vec3 v3PosDrive{0.0f};    // held
    glm::vec3 v3RotDrive{0.0f};    // added to the look at the car, and the swing-back rotation
    glm::vec3 v3PosDriveEnd{0.0f}; // offset from the ramp point during the run-out
    glm::vec3 v3RotDriveEnd{0.0f};
    glm::vec3 v3PosDriveUp{0.0f}; // offset from the car after the course end
    glm::vec3 v3RotDriveUp{0.0f};
    bool moveBack = false;    // the swing back runs
    bool normalUpdate = true; // per frame (true) or per physics step (false)

    /// One camera step of `dt` seconds.
    void Step(float dt);
    float Fov() const { return fov; }

protected:
    void OnCreate() override { scr = this; }
    void OnStart() override;
    void OnDestroy() override;

private:
    glm::quat GetY(const glm::vec3& target) const;
    /// From the countdown on: behind the car (or rising with it once it `flying`), wider while the finger
    /// is held as long as the level is `running`.
    void Chase(FollowScript& car, bool flying, bool running, float dt);

    float fov = 0.0f; // widening over 60, 0..6
    engine::Ref<engine::Camera> cam;
};
