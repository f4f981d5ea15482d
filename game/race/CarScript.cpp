#include "game/race/CarScript.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void CarScript::Init(float carSpeed)
{
    tr = &GetTransform();
    speed = carSpeed;
    respawnPos = {tr->localPosition.x, tr->localPosition.y, -6.0f};
}

void CarScript::OnUpdate()
{
    if (tr == nullptr)
        return; // not placed by its obstacle yet
    // Along the lane parent's z, whatever way the car's own model faces.
    tr->localPosition += glm::vec3(0.0f, 0.0f, 1.0f) * GetTime().deltaTime * speed;
    if (CheckEnd())
        Respawn();
}

bool CarScript::CheckEnd() const
{
    return tr->localPosition.z >= 6.0f;
}

void CarScript::Respawn()
{
    tr->localPosition = respawnPos; // the overshoot past 6 is dropped
}
