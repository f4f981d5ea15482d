#include "game/content/PropTemplates.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/content/ObstacleParts.h"
#include "game/race/RacePhysics.h"
#include "game/race/StopGuard.h"

namespace content {

namespace {

void GuardMovingParts(engine::Scene& scene, engine::SceneObject& kind);

engine::SceneObject& BuildObstacle(engine::Scene& scene, ObstacleScript::Obstacle kind)
{
    using Obstacle = ObstacleScript::Obstacle;
    engine::SceneObject& root = scene.Create("Obstacle");
    ObstacleScript& script = root.Add<ObstacleScript>();
    script.obstacle = kind;
    script.objMoveRight = obstacles::BuildMoveRight(scene, root);
    script.objRotate = obstacles::BuildRotate(scene, root);
    script.objSpin = obstacles::BuildSpin(scene, root);
    script.objSwing = obstacles::BuildSwing(scene, root);
    script.objCar = obstacles::BuildTraffic(scene, root);
    script.prefCar = TrafficCarTemplate();
    script.objTwoDoors = obstacles::BuildTwoDoors(scene, root);
    script.objSweeper = obstacles::BuildSweeper(scene, root);
    script.objManyMove = obstacles::BuildManyMove(scene, root);

    // Saved as the editor leaves it: only the chosen kind active, so the other seven never join physics
    // or animation, not even for the first frame.
    const std::pair<engine::Ref<engine::SceneObject>*, Obstacle> kinds[] = {
        {&script.objMoveRight, Obstacle::MoveRight},
        {&script.objRotate, Obstacle::Rotate},
        {&script.objSpin, Obstacle::Spin},
        {&script.objSwing, Obstacle::Swing},
        {&script.objCar, Obstacle::Car},
        {&script.objTwoDoors, Obstacle::TwoDoors},
        {&script.objSweeper, Obstacle::Sweeper},
        {&script.objManyMove, Obstacle::ManyMove}};
    for (const auto& [object, its] : kinds)
    {
        if (its != Obstacle::Car)
            GuardMovingParts(scene, **object);
        (*object)->SetActive(its == kind);
    }
    return root;
}

/// Every moving part of a kind (a solid tagged "Obstacle" on a body of its own) gets a stop volume that
/// rides with it, so opponents wait for it and drive on once it has passed. Traffic has none: an
/// opponent meeting a traffic car crashes.
void GuardMovingParts(engine::Scene& scene, engine::SceneObject& kind)
{
    std::vector<engine::SceneObject*> parts;
    for (engine::RigidBody* body : kind.GetAllInChildren<engine::RigidBody>(true))
        if (body->Object().CompareTag(RacePhysics::tagObstacle))
            parts.push_back(&body->Object());
    for (engine::SceneObject* part : parts)
    {
        engine::SceneObject& volume = scene.Create("StopGuard", kind);
        volume.tag = RacePhysics::tagStop;
        volume.Add<StopGuard>().part = *part;
    }
}

} // namespace

engine::Template ObstacleTemplate(ObstacleScript::Obstacle kind)
{
    // The kind is captured by value, so the template stays valid after this function returns.
    return [kind](engine::Scene& scene) -> engine::SceneObject& { return BuildObstacle(scene, kind); };
}

} // namespace content
