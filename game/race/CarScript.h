#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

/// One traffic car: drives along its lane parent's z from where it was placed and re-enters at z -6
/// once it reaches z 6, so the lane runs forever.
class CarScript : public engine::Component
{
public:
    engine::Transform* tr = nullptr; // own transform, set by Init
    float speed = 0.0f;              // units/s along the lane
    glm::vec3 respawnPos{0.0f};      // local x and y at Init, z -6

    void Init(float carSpeed);

protected:
    void OnUpdate() override;

private:
    bool CheckEnd() const; // local z reached 6
    void Respawn();
};
