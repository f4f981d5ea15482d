#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
class SceneObject;
class Transform;
} // namespace engine

class DrawScript;
class FollowScript;

/// A racer: ties its road drawing and its car together, places itself at its start point, watches its
/// draw point's volumes (ground, course end), starts the countdown when the player's drawing is done and
/// sends a car off its road's end under physics.
class PlayerScript : public engine::Component
{
public:
    static constexpr float playerHeight = 0.12f; // above the start point; opponents 0.111 + 0.001 × id

    engine::Transform* tr = nullptr;
    engine::Ref<DrawScript> draw;
    engine::Ref<FollowScript> follow;
    engine::Ref<engine::MeshRenderer> mr;               // held for the template
    engine::Ref<engine::SceneObject> objPfeil;          // arrow over the player's car
    bool end = false;                                   // counted by the finishing order
    std::vector<engine::Ref<engine::Collider>> grounds; // ground volumes the draw point is in now
    bool reachedEnd = false;                            // the player's draw point entered the course end
    engine::Ref<engine::Animator> anim;                 // plays "drift" when a car touches "EndUp"

    /// Right after the racer is made: `id` 0 is the player's.
    void Init(int id);
    bool IsPlayer() const { return isPlayer; }
    /// The ink is used up after the course end was reached: end the drawing, start the countdown.
    void DrawDone();
    /// Hung on the car's follower: the car reached its road's end.
    void PlayerScript_onEndReached(double obj);

    static constexpr float StartHeight(int id)
    {
        return id == 0 ? playerHeight : 0.111f + 0.001f * static_cast<float>(id);
    }

protected:
    void OnLateUpdate() override;
    // The draw point's trigger collider belongs to the racer's body, so its volumes are reported here.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SetInkGreen(bool on);
    void SubscribeEndReached();

    bool isPlayer = false;
};
