/*
 * Turns an obstacle kind into a template, a function that builds the obstacle in whatever scene it
 * is given. Each call creates a new root with its script, has all eight kind objects built under
 * it, stores them in the script and leaves just the chosen one active. Nothing is created until
 * the template is called.
 */
#include "game/content/PropTemplates.h"

#include "engine/scene/Scene.h"
#include "game/content/ObstacleParts.h"

namespace content {

namespace {

engine::SceneObject& BuildObstacle(engine::Scene& scene, ObstacleScript::Obstacle kind)
{
    using Obstacle = ObstacleScript::Obstacle;
    engine::SceneObject& root = scene.Create("Obstacle");
    ObstacleScript& script = root.Add<ObstacleScript>();
    script.obstacle = kind;
    // All kinds are built whichever is chosen, so the script's references are set before the loop
    // below goes through them.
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
    // A kind left out of the table would not be switched off here and could run beside the chosen
    // one.
    for (const auto& [object, its] : kinds)
        (*object)->SetActive(its == kind);
    return root;
}

} // namespace

engine::Template ObstacleTemplate(ObstacleScript::Obstacle kind)
{
    // The kind is captured by value, so the template stays valid after this function returns.
    return [kind](engine::Scene& scene) -> engine::SceneObject& { return BuildObstacle(scene, kind); };
}

} // namespace content
