/*
 * Drives the real game from start-up to the race for the tests, through scene loading and
 * simulated pointer input. The order is Boot, StartLevel, strokes or DrawIntoTheEnd, then
 * RunUntilGo, each relying on the state the one before leaves. Waits have a frame limit, and a
 * failed ASSERT here leaves the helper but not the calling test.
 */
#include "RaceFlow.h"

#include "engine/scene/SceneObject.h"
#include "game/content/BuiltInCourse.h"
#include "game/content/Content.h"
#include "game/shell/Fade.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

void RaceFlow::Boot(int level, engine::Template course)
{
    if (!course)
        course = PlainCourse(); // the rules, without the contacts of the built-in course's props
    StandardAssets::Values::currentLevel = level; // no save file: the start-up keeps it
    content::RegisterContent(Engine());
    // Comes after RegisterContent, so the given course is the last one registered under each of
    // the twelve names.
    for (int n = 1; n <= 12; ++n)
            Engine().resources.Register("Levels/Level" + std::to_string(n), course);
    headless->LoadScene(0);
    ASSERT_TRUE(headless->RunUntil([&] { return Engine().scenes.ActiveIndex() == 1; }, 600));
    ASSERT_TRUE(headless->RunUntil(
        [&] { return StandardAssets::Fade::scr && !StandardAssets::Fade::scr->animate; }, 120));
}

void RaceFlow::StartLevel()
{
    headless->Tap({100, 700});
    ASSERT_TRUE(StandardAssets::SA::Hide::isGame);
}

void RaceFlow::Stroke(glm::vec2 from, glm::vec2 to, int frames, int hold)
{
    headless->Press(from);
    Run(1);
    // Starts at 1 and includes `frames`, so t ends at exactly 1 and the last move lands on `to`
    // before the hold.
    for (int i = 1; i <= frames; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        headless->Move(from + (to - from) * t);
        Run(1);
    }
    Run(hold);
    headless->Release(to);
    Run(1);
}

void RaceFlow::DrawIntoTheEnd()
{
    // About 42 units forward per stroke: three strokes reach the course end at z 72.
    Stroke({360, 100}, {330, 1150}, 90);
    Stroke({360, 100}, {390, 1150}, 90);
    Stroke({360, 100}, {360, 700}, 60);
    ASSERT_TRUE(Me().reachedEnd);
    ASSERT_TRUE(headless->RunUntil([&] { return MyRoad().IsEnd(); }, 600));
}

void RaceFlow::RunUntilGo()
{
    // Call this after DrawIntoTheEnd, which leaves the countdown running.
    ASSERT_TRUE(headless->RunUntil([&] { return !CountdownScript::scr->IsCountdown(); }, 300));
}

engine::Template TestCourse(std::vector<std::pair<float, float>> grounds, float end)
{
    // Captures by value, because the template is called when a level loads, long after the
    // arguments are gone.
    return [grounds, end](engine::Scene& scene) -> engine::SceneObject& {
        engine::SceneObject& course = scene.Create("Course");
        for (const auto& [z0, z1] : grounds)
            content::CourseGround(scene, course, z0, z1, 12.0f);
        content::CourseEnd(scene, course, end, end + 50.0f, 14.0f);
        content::CourseEndUp(scene, course, end + 68.0f, end + 350.0f, 40.0f, -4.0f);
        return course;
    };
}

engine::Template PlainCourse()
{
    return TestCourse({{-8.0f, 30.0f}, {42.0f, 70.0f}}, 72.0f);
}
