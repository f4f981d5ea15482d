#include "engine/physics/Collider.h"

#include "engine/scene/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Collider::~Collider()
{
    // The scene disables components before it frees them; this only guards a component freed otherwise.
    if (world)
        world->Remove(*this);
}

RigidBody* Collider::AttachedRigidBody() const
{
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (const auto& c : t->Object().Components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

void Collider::OnEnable()
{
    GetEngine().GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable()
{
    if (world)
        world->Remove(*this);
}

} // namespace engine
