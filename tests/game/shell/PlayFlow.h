#pragma once

// The real game, booted the way the app boots it, up to the menu of a level on a plain course, with
// helpers that play the player's part through the pointer and the keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/EventLog.h"
#include "engine/core/Input.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/content/BuiltInCourse.h"
#include "game/content/Content.h"
#include "game/race/CountdownScript.h"
#include "game/race/DrawScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"
#include "game/config/Config.h"
#include "game/shell/Fade.h"
#include "game/shell/ResetProcessStatics.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "support/TempDir.h"

class PlayFlow : public ::testing::Test
{
protected:
    PlayFlow()
    {
        StandardAssets::ResetProcessStatics();
        headless = std::make_unique<engine::HeadlessEngine>();
        headless->Services().dataPath = dir.String();
        engine::EventLog::SetRecording(true);
        engine::EventLog::ClearRecorded();
    }
    ~PlayFlow() override
    {
        headless.reset();
        engine::EventLog::SetRecording(false);
        engine::EventLog::ClearRecorded();
        StandardAssets::ResetProcessStatics();
        StandardAssets::Config::SelectEdition(StandardAssets::Config::DesignVersion::built.version);
    }

    /// A fresh engine, as for the next case of a table.
    void Fresh()
    {
        headless.reset();
        StandardAssets::ResetProcessStatics();
        engine::EventLog::ClearRecorded();
        std::filesystem::remove(dir.Path() / "data.dat");
        headless = std::make_unique<engine::HeadlessEngine>();
        headless->Services().dataPath = dir.String();
    }

    /// Ground to z 30, a gap to 42, ground to 70, the course end at 72 and the finishing platform.
    static engine::Template PlainCourse()
    {
        return [](engine::Scene& scene) -> engine::SceneObject& {
            engine::SceneObject& course = scene.Create("Course");
            content::CourseGround(scene, course, -8.0f, 30.0f, 12.0f);
            content::CourseGround(scene, course, 42.0f, 70.0f, 12.0f);
            content::CourseEnd(scene, course, 72.0f, 122.0f, 14.0f);
            content::CourseEndUp(scene, course, 140.0f, 422.0f, 40.0f, -4.0f);
            return course;
        };
    }

    /// Boots to the menu of level index `level`.
    void Boot(int level = 0, engine::Template course = nullptr)
    {
        if (!course)
            course = PlainCourse();
        StandardAssets::Values::currentLevel = level;
        content::RegisterContent(Engine());
        for (int n = 1; n <= 12; ++n)
            Engine().resources.Register("Levels/Level" + std::to_string(n), course);
        headless->LoadScene(0);
        ASSERT_TRUE(headless->RunUntil([&] { return Engine().scenes.ActiveIndex() == 1; }, 600));
        ASSERT_TRUE(WaitForFade());
    }
    bool WaitForFade()
    {
        return headless->RunUntil(
            [&] { return StandardAssets::Fade::scr && !StandardAssets::Fade::scr->animate; }, 240);
    }
    /// Taps the sky: the level starts.
    void StartLevel()
    {
        headless->Tap({100, 700});
        ASSERT_TRUE(StandardAssets::SA::Hide::isGame);
    }
    void Stroke(glm::vec2 from, glm::vec2 to, int frames, int hold = 10)
    {
        headless->Press(from);
        Run(1);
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
    /// Draws over the gap into the course end, then waits for the countdown to start.
    void DrawIntoTheEnd()
    {
        Stroke({360, 100}, {330, 1150}, 90);
        Stroke({360, 100}, {390, 1150}, 90);
        Stroke({360, 100}, {360, 700}, 60);
        ASSERT_TRUE(Me().reachedEnd);
        ASSERT_TRUE(headless->RunUntil([&] { return MyRoad().IsEnd(); }, 600));
    }
    void RunUntilGo()
    {
        ASSERT_TRUE(headless->RunUntil([&] { return !CountdownScript::scr->IsCountdown(); }, 300));
    }
    void PressKey(engine::Key key)
    {
        headless->GetPlatform().PressKey(key);
        Run(1);
        headless->GetPlatform().ReleaseKey(key);
        Run(1);
    }
    /// Taps the middle of a scene object's rectangle as it is drawn.
    void TapObject(const std::string& path)
    {
        engine::SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        const engine::RectTransform* rect = o->Get<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        headless->Tap(rect->WorldRect().Center());
    }
    /// An object by its path from a root ("PauseCanvas/quimsel/Content/ResumeButton").
    engine::SceneObject* Find(const std::string& path)
    {
        const size_t slash = path.find('/');
        const std::string first = path.substr(0, slash);
        engine::SceneObject* root = nullptr;
        for (engine::SceneObject* r : headless->ActiveScene().RootObjects())
            if (r->name == first && !r->IsDestroyed())
                root = r; // inactive ones too: the game canvas sleeps on the menu
        if (!root || slash == std::string::npos)
            return root;
        engine::Transform* t = root->transform.Find(path.substr(slash + 1));
        return t ? &t->Object() : nullptr;
    }
    bool Showing(const std::string& path)
    {
        engine::SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }

    engine::Engine& Engine() { return headless->GetEngine(); }
    void Run(int frames) { headless->RunFrames(frames); }
    PlayerScript& Me() { return *GameManager::scr->GetPlayerMe(); }
    DrawScript& MyRoad() { return *Me().draw; }
    FollowScript& MyCar() { return *Me().follow; }
    glm::vec3 DrawPoint() { return MyRoad().drawPoint->Position(); }

    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessEngine> headless;
};
