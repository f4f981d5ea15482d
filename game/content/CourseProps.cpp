// Items, obstacles and the tutorial glow of a course, made from the props' templates.
#include "game/content/CourseBuilder.h"

#include "engine/scene/Transform.h"
#include "game/content/PropTemplates.h"

namespace content {
namespace {

// PlaceObstacle casts one enum straight to the other, so their numbers must agree. Only the first
// kind, the last kind and the count are compared here; a kind moved in between has to be moved in
// both enums by hand.
static_assert(static_cast<int>(ObstacleKind::MoveRight) ==
                      static_cast<int>(ObstacleScript::Obstacle::MoveRight) &&
                  static_cast<int>(ObstacleKind::ManyMove) ==
                      static_cast<int>(ObstacleScript::Obstacle::ManyMove) &&
                  obstacleKindCount == 8,
              "course files name the obstacle kinds in the obstacle's own order");

// Overwrites the root's whole local transform, so a pose set there by the template is replaced,
// not combined. The object's `size` plays no part; only `scale` does.
void Pose(engine::SceneObject& obj, const CourseObject& o)
{
    obj.transform.localPosition = o.position;
    obj.transform.localRotation = engine::Transform::Euler(o.rotation);
    obj.transform.localScale = o.scale;
}

} // namespace

engine::SceneObject& PlaceItem(engine::Scene& scene, engine::SceneObject& parent, const CourseObject& o)
{
    // Every kind other than Blitz becomes Schild, so a new ItemKind needs its own case here.
    const auto type = o.item == ItemKind::Blitz ? ItemScript::ItemType::Blitz : ItemScript::ItemType::Schild;
    engine::SceneObject& obj = scene.Instantiate(ItemTemplate(type), &parent);
    Pose(obj, o);
    return obj;
}

engine::SceneObject& PlaceObstacle(engine::Scene& scene, engine::SceneObject& parent, const CourseObject& o)
{
    // The course file's kinds are numbered as the obstacle's own.
    engine::SceneObject& obj =
        scene.Instantiate(ObstacleTemplate(static_cast<ObstacleScript::Obstacle>(o.obstacle)), &parent);
    // Posing comes after Instantiate because it changes this copy, not the shared template.
    Pose(obj, o);
    return obj;
}

engine::SceneObject& PlaceTutorialGlow(engine::Scene& scene, engine::SceneObject& parent,
                                       const CourseObject& o)
{
    engine::SceneObject& obj = scene.Instantiate(TutorialGlowTemplate(), &parent);
    Pose(obj, o);
    return obj;
}

} // namespace content
