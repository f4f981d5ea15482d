#include "game/content/BuiltInCourse.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"
#include "game/content/ShellScenesUi.h"
#include "game/race/RacePhysics.h"

#include <memory>
#include <string>

namespace content {

namespace {

engine::SceneObject& Box(engine::Scene& scene, const char* name, engine::SceneObject& parent, glm::vec3 centre,
                         glm::vec3 size)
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
    engine::SceneObject& slab = Box(scene, "GroundSlab", course, {0, -0.5f, mid}, {halfWidth * 2, 1.0f, length});
    slab.Add<engine::MeshRenderer>(engine::Primitives::Cube(),
                                   std::make_shared<engine::Material>("Grass", ui::Hsv(105, 50, 72)));
    slab.Add<engine::BoxCollider>();
    // The volume reaches a little above the slab: a draw point on it (y 0.12) is inside, a rising one leaves.
    engine::SceneObject& volume = Box(scene, "Ground", course, {0, -0.2f, mid}, {halfWidth * 2, 1.0f, length});
    volume.tag = RacePhysics::tagGround;
    volume.Add<engine::BoxCollider>(engine::BoxColliderDef{.isTrigger = true});
    return volume;
}

engine::SceneObject& CourseEnd(engine::Scene& scene, engine::SceneObject& course, float z0, float z1,
                               float halfWidth)
{
    engine::SceneObject& end = Box(scene, "End", course, {0, 0.5f, (z0 + z1) * 0.5f}, {halfWidth * 2, 5.0f, z1 - z0});
    end.tag = RacePhysics::tagEnd;
    end.Add<engine::BoxCollider>(engine::BoxColliderDef{.isTrigger = true});
    // A finish line where the end begins.
    engine::SceneObject& line = Box(scene, "FinishLine", course, {0, 0.02f, z0 + 0.5f}, {halfWidth * 2, 0.04f, 1.0f});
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
    CourseEnd(scene, course, 72.0f, 100.0f, 14.0f);
    // Below the run-out, under the opponents' flat roads: whatever height the ramp reaches, the car lands here.
    CourseEndUp(scene, course, 72.0f, 320.0f, 30.0f, -1.5f);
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
