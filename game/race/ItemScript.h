#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class ParticleSystem;
class SceneObject;
} // namespace engine

/// A speed or shield item on the road. Its object carries a trigger collider tagged "Item"; the car that
/// drives into it calls SetOff() and takes what `item` says.
class ItemScript : public engine::Component
{
public:
    enum class ItemType : int32_t
    {
        Blitz = 0,  // speed boost
        Schild = 1, // shield
    };

    ItemType item = ItemType::Blitz;
    engine::Ref<engine::Animator> anim;            // bob and spin; held for the template, nothing reads it
    engine::Ref<engine::ParticleSystem> psIdle;    // may be empty; stopped when collected
    engine::Ref<engine::ParticleSystem> psCollect; // may be empty; played when collected
    engine::Ref<engine::SceneObject> objBubble;    // the bubble around the model
    engine::Ref<engine::SceneObject> itemBlitz;    // the speed item's model
    engine::Ref<engine::SceneObject> itemSchild;   // the shield item's model

    /// Collected: effects swap, bubble and models go, and the collider is off so nobody takes it twice.
    void SetOff();

protected:
    void OnStart() override { SetItem(); }
    void OnEditorChange() override { SetItem(); }

private:
    void SetItem(); // shows the model of `item` only
};
