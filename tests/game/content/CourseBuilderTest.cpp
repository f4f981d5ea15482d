#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

#include "engine/headless/HeadlessEngine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "game/content/CourseBuilder.h"
#include "game/content/Courses.h"
#include "game/race/ItemScript.h"
#include "game/race/ObstacleScript.h"
#include "game/race/StopGuard.h"
#include "game/shell/ResetProcessStatics.h"

// A course file built into the scene: every object of the file as the race meets it, by tag and kind.
TEST(CourseBuilder, BuildsEveryObjectOfTheFileWithItsTagAndPlace)
{
    StandardAssets::ResetProcessStatics();
    const content::CourseResult loaded =
        content::LoadCourseFile(content::DataDir() / "courses" / content::CourseFileName(12));
    ASSERT_TRUE(std::holds_alternative<content::Course>(loaded));
    const content::Course& course = std::get<content::Course>(loaded);
    std::map<content::CourseKind, int> inFile;
    for (const content::CourseObject& o : course.objects)
        ++inFile[o.kind];

    engine::HeadlessEngine headless;
    engine::Scene& scene = headless.ActiveScene();
    engine::SceneObject& root = content::BuildCourse(scene, course);
    headless.RunFrames(1);
    EXPECT_EQ(root.name, "Course");

    auto tagged = [&](const char* tag) { return static_cast<int>(scene.FindAllWithTag(tag).size()); };
    EXPECT_EQ(tagged("Ground"), inFile[content::CourseKind::Ground]);
    EXPECT_EQ(tagged("End"), 1);
    EXPECT_EQ(tagged("EndUp"), inFile[content::CourseKind::EndUp]);
    // The file's stop volumes, and one riding with every moving part of an obstacle but traffic.
    const std::vector<StopGuard*> guards = scene.FindObjectsOfType<StopGuard>();
    EXPECT_EQ(tagged("Stop"), inFile[content::CourseKind::Stop] + static_cast<int>(guards.size()));
    EXPECT_FALSE(guards.empty());
    for (const StopGuard* g : guards)
    {
        ASSERT_TRUE(g->part);
        EXPECT_TRUE(g->part->CompareTag("Obstacle"));
        EXPECT_NE(g->part->GetInParent<ObstacleScript>(), nullptr);
    }
    EXPECT_EQ(static_cast<int>(scene.FindObjectsOfType<ItemScript>().size()),
              inFile[content::CourseKind::Item]);
    const std::vector<ObstacleScript*> obstacles = scene.FindObjectsOfType<ObstacleScript>();
    ASSERT_EQ(static_cast<int>(obstacles.size()), inFile[content::CourseKind::Obstacle]);

    // Obstacles keep the file's order, kind, place and scale.
    const auto fileObstacles = course.All(content::CourseKind::Obstacle);
    for (size_t i = 0; i < obstacles.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(obstacles[i]->obstacle), static_cast<int>(fileObstacles[i]->obstacle));
        EXPECT_EQ(obstacles[i]->Object().transform.Position(), fileObstacles[i]->position);
        EXPECT_EQ(obstacles[i]->Object().transform.localScale, fileObstacles[i]->scale);
    }

    // The course end and the volumes are triggers; "EndUp" is solid, or no car could touch it.
    engine::SceneObject* end = scene.FindWithTag("End");
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->Get<engine::BoxCollider>()->isTrigger);
    EXPECT_EQ(end->transform.Position(), course.TheEnd().position);
    for (engine::SceneObject* up : scene.FindAllWithTag("EndUp"))
        EXPECT_FALSE(up->Get<engine::BoxCollider>()->isTrigger);
    for (engine::SceneObject* g : scene.FindAllWithTag("Ground"))
        EXPECT_TRUE(g->Get<engine::BoxCollider>()->isTrigger);
    StandardAssets::ResetProcessStatics();
}
