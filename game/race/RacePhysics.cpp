/*
 * Sets which race layers collide and moves course objects onto the obstacle layer. Both parts are
 * needed: the matrix only affects obstacles once their objects carry that layer.
 */
#include "game/race/RacePhysics.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/SceneObject.h"

void RacePhysics::Apply(engine::PhysicsLayers& layers)
{
    const int race[] = {drawPoint, car, blinking, flying, carParts, obstacles};
    // Everything is switched off first and the wanted pairs are reopened afterwards; the
    // exceptions below would be lost if they ran before this loop.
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
        SetLayerRecursively(root, obstacles);
        // The whole subtree has its layer by now, so the search stops here. Untagged objects keep
        // their layer and are only searched through.
        return;
    }
    for (engine::Transform* child : root.transform.Children())
        MarkObstacles(child->Object());
}
