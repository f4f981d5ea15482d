#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine {
class Animator;
class ParticleSystem;
class SceneObject;
} // namespace engine

/// A speed or shield item on the road; its object carries a trigger collider tagged "Item".
class ItemScript : public engine::Component
{
public:
    enum class ItemType : int32_t
    {
        Blitz,  // speed
        Schild, // shield
    };

    ItemType item = ItemType::Blitz;
    engine::Ref<engine::Animator> anim; // held
    engine::Ref<engine::ParticleSystem> psIdle;
    engine::Ref<engine::ParticleSystem> psCollect;
    engine::Ref<engine::SceneObject> objBubble;
    engine::Ref<engine::SceneObject> itemBlitz;
    engine::Ref<engine::SceneObject> itemSchild;

    /// Collected: effects switched, models and bubble hidden, its collider off for good.
    void SetOff();

protected:
    void OnStart() override { SetItem(); }
    void OnEditorChange() override { SetItem(); }

private:
    void SetItem();
};
