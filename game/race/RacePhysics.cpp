/*
 * Decides which race objects can hit each other, and offers a plain box test beside that. Apply
 * writes the layer pairs, while MarkObstacles and SetLayerRecursively put scene objects on the
 * layers those pairs refer to, so collisions with obstacles need both. Overlaps ignores layers and
 * compares world-axis boxes built by WorldBox.
 */
#include "game/race/RacePhysics.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include <glm/mat4x4.hpp>

namespace {
struct Box
{
    glm::vec3 min{0.0f}, max{0.0f};
};

Box WorldBox(const engine::BoxCollider& c)
{
    const glm::mat4 m = c.GetTransform().LocalToWorld();
    Box b{glm::vec3(1e30f), glm::vec3(-1e30f)};
    // The bits of i pick the corner's signs: 5 gives +x, -y, +z. A turned collider gets a box
    // larger than itself, so Overlaps can be true for colliders that do not quite touch.
    for (int i = 0; i < 8; ++i)
    {
        const glm::vec3 corner = c.center + c.size * 0.5f *
                                                glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                                          i & 4 ? 1.0f : -1.0f);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}
} // namespace

bool RacePhysics::Overlaps(const engine::SceneObject& box, const engine::SceneObject& other, float margin)
{
    const engine::BoxCollider* own = box.Get<engine::BoxCollider>();
    if (!own)
        return false;
    Box a = WorldBox(*own);
    // Only this box grows, so margin is the whole gap allowed: with 0.1, faces at 1.0 and 1.05
    // count as overlapping.
    a.min -= glm::vec3(margin);
    a.max += glm::vec3(margin);
    for (const engine::BoxCollider* c : other.GetAllInChildren<engine::BoxCollider>(false))
    {
        if (c->isTrigger || !c->Enabled())
            continue;
        const Box b = WorldBox(*c);
        if (a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
            a.min.z <= b.max.z && b.min.z <= a.max.z)
            return true;
    }
    return false;
}

void RacePhysics::Apply(engine::PhysicsLayers& layers)
{
    // The blanket ignore comes first because the later calls reopen single pairs; run after them,
    // it would close those again.
    const int race[] = {drawPoint, car, blinking, flying, carParts, obstacles};
    for (int a : race)
        for (int b : race)
            layers.IgnoreLayerCollision(a, b, true);
    for (int a : race)
        layers.IgnoreLayerCollision(a, course, false);
    layers.IgnoreLayerCollision(car, obstacles, false);
    // Obstacles among themselves (a traffic car on a moving platform) are the course's business.
    layers.IgnoreLayerCollision(obstacles, obstacles, false);
}

void RacePhysics::SetLayerRecursively(engine::SceneObject& object, int layer)
{
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform.Children())
        SetLayerRecursively(child->Object(), layer);
}

void RacePhysics::MarkObstacles(engine::SceneObject& root)
{
    if (root.CompareTag(tagObstacle) || root.CompareTag(tagCar))
    {
        // The whole subtree moves at once, so the search can stop here.
        SetLayerRecursively(root, obstacles);
        return;
    }
    for (engine::Transform* child : root.transform.Children())
        MarkObstacles(child->Object());
}
