/*
 * These tests cover replacing the active scene: which objects survive, when the swap happens and
 * what misuse reports. Scenes are registered as builder functions under an index, and a load runs
 * the builder again. A load requested through the scene manager waits for the end of a frame,
 * while a background load can be held back by a flag. The order of root objects is checked as
 * well, since other tests compare root names as a list.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"

namespace {
// Kept objects are not part of RootObjects, so they do not appear here.
std::vector<std::string> RootNames(const engine::Scene& scene)
{
    std::vector<std::string> out;
    for (engine::SceneObject* o : scene.RootObjects())
        out.push_back(o->name);
    return out;
}
} // namespace

TEST(SceneLoad, ReloadReplacesEveryObjectButTheKeptOnes)
{
    std::vector<std::string> log; // outlives the engine, whose objects write to it
    engine::HeadlessEngine h;
    int builds = 0;
    // The builder holds references to the counter and the log, and runs once per load, so builds
    // counts the loads.
    h.GetEngine().scenes.Register(1, "Game", [&](engine::Scene& s) {
        ++builds;
        s.Create("menu").Add<Recorder>(log);
        engine::SceneObject& world = s.Create("world");
        s.Create("car", world);
    });
    // The harness loads directly: the menu can be found below before any frame has run.
    h.LoadScene(1);
    engine::SceneObject& kept = h.ActiveScene().Create("startup");
    kept.Add<Recorder>(log);
    h.ActiveScene().Create("keptChild", kept);
    // Called on the root, this carries its child along, and the object moves to the list of kept
    // roots.
    kept.DontDestroyOnLoad();
    engine::Ref<engine::SceneObject> oldMenu = h.ActiveScene().Find("menu");
    ASSERT_TRUE(oldMenu);

    h.RunFrames(1);
    h.GetEngine().scenes.LoadScene(1);
    EXPECT_TRUE(oldMenu) << "the load waits for the end of the frame";
    h.RunFrames(1);

    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldMenu);
    EXPECT_EQ(RootNames(h.ActiveScene()), (std::vector<std::string>{"menu", "world"}));
    ASSERT_EQ(h.ActiveScene().KeptRoots().size(), 1u);
    // Comparing addresses shows that the same object survived, not a copy of it.
    EXPECT_EQ(h.ActiveScene().KeptRoots()[0], &kept);
    EXPECT_EQ(kept.transform.ChildCount(), 1);
    EXPECT_EQ(h.GetEngine().scenes.ActiveIndex(), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "startup.OnDestroy"), 0);
    // Only the menu of the first build has been destroyed, while both builds created one.
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu.OnCreate"), 2);
}

TEST(SceneLoad, BackgroundLoadRestsAtExactlyPointNineUntilAllowed)
{
    engine::HeadlessEngine h;
    h.GetEngine().scenes.Register(0, "Start", [](engine::Scene& s) { s.Create("loading"); });
    h.GetEngine().scenes.Register(1, "Game", [](engine::Scene& s) { s.Create("game"); });
    h.LoadScene(0);
    auto op = h.GetEngine().scenes.LoadSceneAsync(1);
    // This is set before any frame runs, so the load has no chance to swap the scene first.
    op->allowSceneActivation = false;

    std::vector<float> seen;
    for (int i = 0; i < 10; ++i)
    {
        h.RunFrames(1);
        seen.push_back(op->progress);
    }
    // The comparison is exact on purpose, so code that waits for progress to equal 0.9f can rely
    // on it.
    EXPECT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(h.ActiveScene().Find("loading"), nullptr) << "held back: the old scene stays";
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "progress never goes back";
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 0.9f);

    op->allowSceneActivation = true;
    // One frame is enough to swap the scenes once the flag is set.
    h.RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(h.ActiveScene().Find("loading"), nullptr);
    EXPECT_NE(h.ActiveScene().Find("game"), nullptr);
    EXPECT_EQ(h.GetEngine().scenes.ActiveIndex(), 1);
}

TEST(SceneLoad, RootObjectsKeepSceneOrderAndSiblingMoves)
{
    engine::HeadlessEngine h;
    engine::Scene& s = h.ActiveScene();
    engine::SceneObject& a = s.Create("a");
    engine::SceneObject& b = s.Create("b");
    s.Create("c");
    EXPECT_EQ(RootNames(s), (std::vector<std::string>{"a", "b", "c"}));
    a.transform.SetAsLastSibling();
    EXPECT_EQ(RootNames(s), (std::vector<std::string>{"b", "c", "a"}));
    // Under a parent, b is no longer a root and drops out of the list.
    b.transform.SetParent(&a.transform);
    EXPECT_EQ(RootNames(s), (std::vector<std::string>{"c", "a"}));
    // Coming back to the root level puts b at the end, not in its old place.
    b.transform.SetParent(nullptr);
    EXPECT_EQ(RootNames(s), (std::vector<std::string>{"c", "a", "b"}));
}

TEST(SceneLoad, LoadingAnUnregisteredSceneIsAProgrammerError)
{
    engine::HeadlessEngine h;
    EXPECT_THROW(h.GetEngine().scenes.LoadScene(7), engine::AssertionFailed);
}

TEST(SceneLoad, LoadingAtOnceFromInsideAHookIsAProgrammerError)
{
    struct Loader : engine::Component
    {
        // LoadNow throws here because a hook is running. The exception ends only this hook and
        // reaches the log as an error, which the test finds by its text.
        void OnUpdate() override { GetEngine().scenes.LoadNow(0); }
    };
    engine::HeadlessEngine h;
    engine::LogCapture capture;
    // Scene 0 is registered so that the load cannot fail merely for want of a scene.
    h.GetEngine().scenes.Register(0, "Start", [](engine::Scene&) {});
    h.ActiveScene().Create("loader").Add<Loader>();
    h.RunFrames(1);
    EXPECT_EQ(capture.CountContaining(engine::LogLevel::Error, "use SceneManager::LoadScene"), 1)
        << "the misuse is reported and the frame goes on, with no object freed under the pass";
    EXPECT_NE(h.ActiveScene().Find("loader"), nullptr);
}
