#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

class FollowScript;

/// A wheel: turns with its car's speed while the car is in one piece.
class ReifenScript : public engine::Component
{
public:
    engine::Ref<FollowScript> follower;
    engine::Transform* tr = nullptr;

protected:
    void OnStart() override;
    void OnUpdate() override;
};
