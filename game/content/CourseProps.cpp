// Items, obstacles and the tutorial glow of a course, made from the props' templates. Until those
// templates are part of the build, plain stand-ins take their place: same position, same tags for the
// obstacles (so a car still crashes into them), untagged items and a blinking-ready glow.
#include "game/content/CourseBuilder.h"

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Transform.h"

#if __has_include("game/content/PropTemplates.h")
#include "game/content/PropTemplates.h"
#define VELKORIS_PROP_TEMPLATES 1
#endif

namespace content {
namespace {

void Pose(engine::SceneObject& obj, const CourseObject& o)
{
    obj.transform.localPosition = o.position;
    obj.transform.localRotation = engine::Transform::Euler(o.rotation);
    obj.transform.localScale = o.scale;
}

#ifndef VELKORIS_PROP_TEMPLATES
engine::SceneObject& StandIn(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                             std::shared_ptr<engine::Mesh> mesh, engine::Color color, glm::vec3 size)
{
    engine::SceneObject& obj = scene.Create(name, parent);
    engine::SceneObject& look = scene.Create("Look", obj);
    look.transform.localScale = size;
    auto mat = std::make_shared<engine::Material>(name, color);
    mat->emission = true;
    look.Add<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    return obj;
}
#endif

} // namespace

engine::SceneObject& PlaceItem(engine::Scene& scene, engine::SceneObject& parent, const CourseObject& o)
{
#ifdef VELKORIS_PROP_TEMPLATES
    const auto type = o.item == ItemKind::Blitz ? ItemScript::ItemType::Blitz : ItemScript::ItemType::Schild;
    engine::SceneObject& obj = scene.Instantiate(ItemTemplate(type), &parent);
#else
    engine::SceneObject& obj = StandIn(scene, parent, "Item", engine::Primitives::Sphere(),
                                       o.item == ItemKind::Blitz ? engine::Color{1.0f, 0.85f, 0.1f}
                                                                 : engine::Color{0.3f, 0.7f, 1.0f},
                                       glm::vec3(1.0f));
#endif
    Pose(obj, o);
    return obj;
}

engine::SceneObject& PlaceObstacle(engine::Scene& scene, engine::SceneObject& parent, const CourseObject& o)
{
#ifdef VELKORIS_PROP_TEMPLATES
    engine::SceneObject& obj =
        scene.Instantiate(ObstacleTemplate(static_cast<ObstacleScript::Obstacle>(o.obstacle)), &parent);
#else
    engine::SceneObject& obj = StandIn(scene, parent, "Obstacle", engine::Primitives::Cube(),
                                       engine::Color{0.9f, 0.3f, 0.2f}, {4.0f, 1.5f, 0.8f});
    engine::SceneObject& part = obj.transform.GetChild(0).Object();
    part.tag = "Obstacle";
    part.Add<engine::BoxCollider>();
#endif
    Pose(obj, o);
    return obj;
}

engine::SceneObject& PlaceTutorialGlow(engine::Scene& scene, engine::SceneObject& parent,
                                       const CourseObject& o)
{
#ifdef VELKORIS_PROP_TEMPLATES
    engine::SceneObject& obj = scene.Instantiate(TutorialGlowTemplate(), &parent);
#else
    engine::SceneObject& obj = StandIn(scene, parent, "TutorialGlow", engine::Primitives::Cube(),
                                       engine::Color{1.0f, 1.0f, 1.0f}, {6.0f, 0.05f, 6.0f});
#endif
    Pose(obj, o);
    return obj;
}

} // namespace content
