#include "game/content/BuiltInCourse.h"

#include "engine/scene/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"
#include "game/content/PropTemplates.h"
#include "game/content/ShellScenesUi.h"
#include "game/race/RacePhysics.h"

#include <memory>
#include <string>

namespace content {

namespace {

engine::SceneObject& Box(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                         glm::vec3 centre, glm::vec3 size)
{
    engine::SceneObject& obj = scene.Create(name, parent);
    obj.transform.localPosition = centre;
    obj.transform.localScale = size;
    return obj;
}

} // namespace

engine::SceneObject& CourseGround(engine::Scene& scene, engine::SceneObject& course, float z0, float z1,
                                  float halfWidth)
{
    const float length = z1 - z0;
    const float mid = (z0 + z1) * 0.5f;
    engine::SceneObject& slab =
        Box(scene, "GroundSlab", course, {0, -0.5f, mid}, {halfWidth * 2, 1.0f, length});
    slab.Add<engine::MeshRenderer>(engine::Primitives::Cube(),
                                   std::make_shared<engine::Material>("Grass", ui::Hsv(105, 50, 72)));
    slab.Add<engine::BoxCollider>();
    // The volume reaches a little above the slab: a draw point on it (y 0.12) is inside, a rising one leaves.
    engine::SceneObject& volume =
        Box(scene, "Ground", course, {0, -0.2f, mid}, {halfWidth * 2, 1.0f, length});
    volume.tag = RacePhysics::tagGround;
    volume.Add<engine::BoxCollider>(engine::BoxColliderDef{.isTrigger = true});
    return volume;
}

engine::SceneObject& CourseEnd(engine::Scene& scene, engine::SceneObject& course, float z0, float z1,
                               float halfWidth)
{
    engine::SceneObject& end =
        Box(scene, "End", course, {0, 0.5f, (z0 + z1) * 0.5f}, {halfWidth * 2, 5.0f, z1 - z0});
    end.tag = RacePhysics::tagEnd;
    end.Add<engine::BoxCollider>(engine::BoxColliderDef{.isTrigger = true});
    // A finish line where the end begins.
    engine::SceneObject& line =
        Box(scene, "FinishLine", course, {0, 0.02f, z0 + 0.5f}, {halfWidth * 2, 0.04f, 1.0f});
    line.Add<engine::MeshRenderer>(engine::Primitives::Cube(),
                                   std::make_shared<engine::Material>("Finish", ui::Hsv(0, 0, 98)));
    return end;
}

engine::SceneObject& CourseEndUp(engine::Scene& scene, engine::SceneObject& course, float z0, float z1,
                                 float halfWidth, float top)
{
    engine::SceneObject& up =
        Box(scene, "EndUp", course, {0, top - 1.0f, (z0 + z1) * 0.5f}, {halfWidth * 2, 2.0f, z1 - z0});
    up.tag = RacePhysics::tagEndUp;
    up.Add<engine::MeshRenderer>(engine::Primitives::Cube(),
                                 std::make_shared<engine::Material>("Platform", ui::Hsv(45, 75, 100)));
    up.Add<engine::BoxCollider>();
    return up;
}

engine::SceneObject& BuildBuiltInCourse(engine::Scene& scene)
{
    engine::SceneObject& course = scene.Create("Course");
    CourseGround(scene, course, -8.0f, 30.0f, 12.0f);
    CourseGround(scene, course, 42.0f, 70.0f, 12.0f);
    // Something of every contact on the way: a shield, a sliding block, a speed item and crossing traffic.
    auto place = [&](const engine::Template& prop, glm::vec3 at, float scale) {
        engine::SceneObject& obj = scene.Instantiate(prop, &course);
        obj.transform.localPosition = at;
        obj.transform.localScale = glm::vec3(scale);
    };
    place(ItemTemplate(ItemScript::ItemType::Schild), {2.5f, 0.0f, 10.0f},
          1.0f); // a little off the straight line
    place(ObstacleTemplate(ObstacleScript::Obstacle::MoveRight), {0.0f, 0.0f, 22.0f}, 4.0f);
    place(ItemTemplate(ItemScript::ItemType::Blitz), {1.5f, 0.0f, 48.0f}, 1.0f);
    place(ObstacleTemplate(ObstacleScript::Obstacle::Car), {0.0f, 0.0f, 58.0f}, 5.0f);
    // Reaches past z 112, where the opponents' roads end, so they too fly off their roads' ends.
    CourseEnd(scene, course, 72.0f, 122.0f, 14.0f);
    // Beyond the ramp and a little below: the player's launch lands here whatever height the ramp reached,
    // while an opponent dropping off its flat road at z 112 falls short of it.
    CourseEndUp(scene, course, 140.0f, 420.0f, 40.0f, -4.0f);
    return course;
}

void RegisterBuiltInCourse(engine::Engine& engine)
{
    for (int number = 1; number <= 12; ++number)
    {
        const std::string path = "Levels/Level" + std::to_string(number);
        if (!engine.resources.Has(path))
            engine.resources.Register(path, BuildBuiltInCourse);
    }
}

} // namespace content
