#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "game/race/ItemScript.h"

namespace engine {
class Collider;
struct Collision;
class ParticleSystem;
class RigidBody;
class SceneObject;
class SplineFollower;
class Transform;
} // namespace engine

/// A racer's car: picks its model and colours, drives along its road at the speed it works out each
/// frame (throttle, cruise, boost, the run after the course end), and meets the course through its
/// contacts: the course end, items, stop volumes, obstacles, traffic and "EndUp".
class FollowScript : public engine::Component
{
public:
    static constexpr float respawnTime = 1.5f; // s a crashed car stands before it comes back
    /// The car's solid box: 1.1 wide, 0.8 high, 2 long, its middle this far above its road.
    static constexpr glm::vec3 bodySize{1.1f, 0.8f, 2.0f};
    static constexpr float bodyAboveRoad = 0.55f;
    /// Units per second the speed moves towards the throttle's target, per drive step (one drive step per
    /// racer and frame), and how fast it grows after the course end.
    static constexpr float throttleRate = 10.0f;
    static constexpr float endRate = 2.0f;
    /// How far a car running at `speed` rolls after letting go of the throttle, in a race of `racers`.
    static constexpr float StoppingDistance(float speed, int racers)
    {
        return speed * speed / (2.0f * throttleRate * static_cast<float>(racers));
    }
    static constexpr float blinkTime = 1.5f;   // s it blinks afterwards
    static constexpr float blinkStep = 0.125f; // s between two blinks
    /// s after a car has left the obstacle it broke its shield on during which that obstacle still
    /// cannot crash it (a swinging part that touches it again on the way out).
    static constexpr float shieldGrace = 0.3f;

    engine::Ref<engine::Transform> cameraFollow; // camera target; its parent is the camera rig
    engine::Transform* tr = nullptr;
    bool follow = false;                             // the throttle
    float speedNow = 0.0f;                           // units per second, handed to the follower
    engine::Ref<engine::Transform> objModelToon;     // car model set 0: one child per model
    engine::Ref<engine::Transform> objModelReal;     // set 1
    engine::Ref<engine::Transform> objModelFred;     // set 2
    engine::Ref<engine::SceneObject> carMesh;        // the chosen model
    bool reachedEnd = false;                         // crossed the course end
    engine::Ref<engine::SceneObject> objSchild;      // the shield bubble
    engine::Ref<engine::SceneObject> objSchildBruch; // the broken-shield pieces
    engine::Ref<engine::ParticleSystem> psHit;
    engine::Ref<engine::ParticleSystem> psDrive;
    engine::Ref<engine::ParticleSystem> psDestroy;

    /// "GO!" on the player's car: every car may move, this one starts following.
    void StartFollow();
    /// The player's car reached its road's end.
    void EndReached();
    glm::vec3 GetPosition() const;
    engine::SplineFollower* GetSplineFollower() const { return follower.Get(); }
    /// Throws the parts apart (true) or puts them back together (false).
    void DestoryCar(bool destroy);
    /// Brings a crashed car back where it stood.
    void Respawn();

    /// The colour id of the chosen model, or -1 before the set-up.
    int32_t ColorId() const { return colorId; }
    int ModelIndex() const { return rd; }
    bool IsPlayerCar() const;
    bool CanMove() const { return canMove; }
    bool Schild() const { return schild; }
    bool SpeedMode() const { return speedMode; }
    float ItemSpeed() const { return itemSpeed; }
    /// What the throttle drives it up to before the course end: the base speed, a fifth more for the
    /// player's car, twice with a boost.
    float TopSpeed() const;
    bool Dead() const { return dead; }
    /// Stop volumes the car is inside now (an opponent waits while there is any).
    int StopsInside() const { return stopsInside; }
    /// The obstacle the shield was lost on, while it cannot crash this car; nullptr when none.
    const engine::SceneObject* ShieldSpentOn() const { return spentOn.Get(); }
    engine::ParticleSystem* PsFire() const { return psFire.Get(); }
    engine::ParticleSystem* PsNos() const { return psNos.Get(); }
    const std::vector<engine::Ref<engine::RigidBody>>& Parts() const { return rbsInModel; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollision(const engine::Collision& hit) override;

private:
    void SetModel();
    void SetRoadColor();
    void SetRigidbodys();
    void SetEffectSpeed();
    void SetSpeed();
    void DriveStep();
    void CollectItem(ItemScript::ItemType item);
    void SchildBroke();
    void Crash(const engine::Collision& hit);
    void SetTimer();
    void RespawnBlingBling();
    /// Breaks the shield against `obstacle`: that contact is spent, the car drives on through it.
    void SpendShield(engine::SceneObject& obstacle);
    /// Whether a contact with `obstacle` is the one the shield was spent on.
    bool Spent(const engine::SceneObject& obstacle) const;
    /// Ends the spent contact once the car has been clear of its obstacle for `shieldGrace`.
    void WatchSpentShield();
    int RacerIndex() const; // this car's racer in the race's list, -1 if none

    engine::Ref<engine::SplineFollower> follower;
    engine::Ref<engine::ParticleSystem> psFire; // exhaust flame: the model's second-to-last child
    engine::Ref<engine::ParticleSystem> psNos;  // boost flame: its last child
    engine::Ref<engine::Transform> carModel;    // the model set in use
    int rd = -1;                                // child index of the chosen model
    int32_t colorId = -1;
    std::vector<engine::Ref<engine::RigidBody>> rbsInModel;
    std::vector<glm::vec3> v3StartInModel;
    std::vector<glm::vec3> v3StartRot; // local Euler angles, degrees
    float itemSpeed = 0.0f;            // boost progress, 0..100
    bool canMove = false;
    bool schild = false;
    bool speedMode = false;
    bool dead = false;
    float respawnTimer = 0.0f;    // s since the crash
    float blingblingSpeed = 0.0f; // s since the last blink
    float blingblingTime = 0.0f;  // s spent blinking
    engine::Ref<engine::SceneObject> spentOn; // the obstacle the shield broke on, until the car is clear
    float clearOfSpent = 0.0f;                // s the car has been clear of it
    int stopsInside = 0;                      // stop volumes the car is inside
};
