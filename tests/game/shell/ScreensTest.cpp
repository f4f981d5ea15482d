/*
 * Runs the shell's screens in a headless engine and checks what they show. The stage point tests
 * build a small scene of their own with named templates, so a created object tells which template
 * it came from. The Screens tests register the game's real content and go from scene 0 to scene 1
 * as a player would. Configuration and script pointers such as StageScript::scr are static, so a
 * test sets the configuration first, then loads the scene, and only then reads the pointers.
 */
#include "ShellFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "game/content/Content.h"
#include "game/shell/CoinBar.h"
#include "game/shell/Fade.h"
#include "game/shell/LevelFillBar.h"
#include "game/shell/LevelScript.h"
#include "game/shell/LoadBar.h"
#include "game/shell/LoadScript.h"
#include "game/shell/MenuScript.h"
#include "game/shell/SA.h"
#include "game/shell/Settings.h"
#include "game/shell/SettingsScript.h"
#include "game/shell/StagePointScript.h"
#include "game/shell/StageScript.h"
#include "game/shell/StaticObjects.h"
#include "game/ui/AnimationPopupList.h"

#include <cmath>
#include <string>

using namespace StandardAssets;

namespace {

// A stage point template: a root named `name` whose first child is the point, with a rounded image on
// the point and on each of its two looks.
engine::Template PointTemplate(std::string name)
{
    // The name is captured by copy because the template runs later, when a point is made, long
    // after the argument is gone.
    return [name](engine::Scene& scene) -> engine::SceneObject& {
        engine::SceneObject& root = scene.Create(name);
        root.Add<engine::RectTransform>();
        engine::SceneObject& point = scene.Create("Point", &root);
        point.Add<engine::RectTransform>();
        // 7 is neither of the radii the designs set (1000 and 0), so an image that was skipped
        // shows up in the test.
        point.Add<engine::RoundedImage>().SetRadius(7.0f);
        auto& script = point.Add<StagePointScript>();
        for (const char* look : {"On", "Off"})
        {
            engine::SceneObject& child = scene.Create(look, &point);
            child.Add<engine::RectTransform>();
            child.Add<engine::RoundedImage>().SetRadius(7.0f);
        }
        // The looks are found by creation order: child 0 is "On" and child 1 is "Off".
        script.stageON = point.transform.GetChild(0).Object();
        script.stageOFF = point.transform.GetChild(1).Object();
        return root;
    };
}

} // namespace

class StagePoints : public ShellFixture
{
protected:
    StageScript& Build()
    {
        // Calling this again registers index 1 anew and loads it, which gives each case a stage
        // object without points from the case before. Set the configuration before the call.
        Engine().scenes.Register(1, "Stages", [](engine::Scene& scene) {
            engine::SceneObject& obj = scene.Create("Stages");
            obj.Add<engine::RectTransform>();
            obj.Add<AnimationPopupList>();
            auto& stages = obj.Add<StageScript>();
            stages.stagePointT = PointTemplate("T");
            stages.stagePointQ = PointTemplate("Q");
            stages.stagePointA = PointTemplate("A");
            stages.stagePointP = PointTemplate("P");
        });
        headless->LoadScene(1);
        return *StageScript::scr;
    }
};

TEST_F(StagePoints, TemplateFollowsTheEditionAndUnknownOnesTakeTavrols)
{
    // 7 and -1 lie outside the four editions and must fall back to the first template instead of
    // making nothing.
    const struct
    {
        int version;
        const char* made;
    } cases[] = {{0, "T"}, {1, "Q"}, {2, "A"}, {3, "P"}, {7, "T"}, {-1, "T"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("version " + std::to_string(c.version));
        Config::DesignSettings::version = static_cast<Version>(c.version);
        StageScript& stages = Build();
        stages.Initialize(1);
        ASSERT_EQ(stages.GetTransform().ChildCount(), 1);
        EXPECT_EQ(stages.GetTransform().GetChild(0).Object().name, c.made);
    }
}

TEST_F(StagePoints, DesignShapesThePointAndItsChildren)
{
    const struct
    {
        StagePointDesign design;
        float radius;
        glm::vec3 euler;
    } cases[] = {{StagePointDesign::round, 1000.0f, {0, 0, 0}},
                 {StagePointDesign::diagonal, 0.0f, {33.75f, 11.25f, 0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("design " + std::to_string(static_cast<int>(c.design)));
        Config::DesignSettings::stagePointDesign = c.design;
        StageScript& stages = Build();
        stages.Initialize(1);
        ASSERT_EQ(stages.stagePointScripts.size(), 1u);
        // The script sits on the point, not on the template root, so this is the transform the
        // design turns.
        engine::Transform& point = stages.stagePointScripts[0]->GetTransform();
        EXPECT_EQ(point.Object().Get<engine::RoundedImage>()->radii, glm::vec4(c.radius));
        for (engine::Transform* child : point.Children())
            EXPECT_EQ(child->Object().Get<engine::RoundedImage>()->radii, glm::vec4(c.radius));
        const glm::vec3 e = point.LocalEulerAngles();
        // Angles that differ by whole turns are the same rotation. The remainder folds the
        // difference into -180 to 180, so 359.9995 against 0 counts as -0.0005 and passes.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(std::remainder(e[i] - c.euler[i], 360.0f), 0.0f, 1e-3f);
    }
}

TEST_F(StagePoints, LaterCallsAddBehindWithoutStartingOver)
{
    StageScript& stages = Build();
    AnimationPopupList& popups = *stages.Object().Get<AnimationPopupList>();
    stages.Initialize(2);
    stages.ActivateNextStage();
    stages.Initialize(1);
    EXPECT_EQ(stages.GetTransform().ChildCount(), 3);
    EXPECT_EQ(stages.stagePointScripts.size(), 3u);
    // The two lists behave differently: stagePointScripts grows with each call, 2 + 1 = 3, while
    // the popup list holds just the one point of the latest call. The stage reached in between
    // must survive too.
    EXPECT_EQ(popups.parentList.childList.size(), 1u);
    EXPECT_EQ(stages.currentStage, 1);
}

// No points asked for: the popup list is emptied and started on nothing, template or not.
TEST_F(StagePoints, NoStagesEmptiesThePopupListEvenWithoutATemplate)
{
    Engine().scenes.Register(1, "Bare", [](engine::Scene& scene) {
        engine::SceneObject& obj = scene.Create("Stages");
        // Starts with one entry, so that an empty list afterwards proves it was cleared. The four
        // templates stay unset, which must do no harm when no point is asked for.
        obj.Add<AnimationPopupList>().parentList.childList.resize(1);
        obj.Add<StageScript>();
    });
    headless->LoadScene(1);
    StageScript::scr->Initialize(0);
    EXPECT_TRUE(StageScript::scr->Object().Get<AnimationPopupList>()->parentList.childList.empty());
    EXPECT_EQ(StageScript::scr->GetTransform().ChildCount(), 0);
}

TEST(SettingsComponent, LateralBoundFollowsTheEnvironment)
{
    const std::pair<int, int> cases[] = {{0, 9}, {1, 50}, {2, 9}};
    for (const auto& [env, bound] : cases)
    {
        SCOPED_TRACE("env " + std::to_string(env));
        // The reset comes before env is set, as it would otherwise wipe the value. It also takes
        // back the 50 left by the second case, which the check for 9 before loading relies on.
        StandardAssets::ResetProcessStatics();
        engine::HeadlessEngine headless;
        Settings::env = env;
        headless.GetEngine().scenes.Register(0, "S",
                                             [](engine::Scene& s) { s.Create("Settings").Add<Settings>(); });
        EXPECT_EQ(Settings::maxLeftRight, 9); // the default until a component is made
        headless.LoadScene(0);
        EXPECT_EQ(Settings::maxLeftRight, bound);
    }
    // This test has no fixture to clean up after it, so it leaves the statics at their start
    // values itself.
    StandardAssets::ResetProcessStatics();
}

// The real scenes of the game.
class Screens : public ShellFixture
{
protected:
    // The base constructor has already made the engine. A test that replaces the engine has to
    // register the content again.
    Screens() { content::RegisterContent(Engine()); }
    template <class T> T* Active()
    {
        // Returns the first match, or null when no active object carries the component.
        for (T* t : Engine().scene.FindObjectsOfType<T>())
            return t;
        return nullptr;
    }
};

TEST_F(Screens, OnlyTheConfiguredEditionShowsAndExtrasStayHidden)
{
    for (Version v : {Version::tavrol, Version::quimsel, Version::ardune, Version::pelsker})
    {
        SCOPED_TRACE("edition " + std::to_string(static_cast<int>(v)));
        // Plays a fresh process for each edition. The old engine goes before the statics are
        // reset, the same order as in the fixture's destructor, and the edition is chosen before
        // scene 0 loads.
        headless.reset();
        StandardAssets::ResetProcessStatics();
        headless = std::make_unique<engine::HeadlessEngine>();
        Services().dataPath = dir.String();
        content::RegisterContent(Engine());
        Config::SelectEdition(v);
        headless->LoadScene(0);
        ASSERT_TRUE(headless->RunUntil([&] { return Engine().scenes.ActiveIndex() == 1; }, 600));
        headless->RunFrames(2);

        const int shown = static_cast<int>(v);
        // The array order must match the numeric values of Version, since the index is compared
        // with the edition's number. A failed ASSERT in here leaves only the lambda, not the test.
        auto expectOnly = [&](const char* screen, const engine::Ref<engine::SceneObject>(&byEdition)[4]) {
            for (int i = 0; i < 4; ++i)
            {
                SCOPED_TRACE(std::string(screen) + " variant " + std::to_string(i));
                ASSERT_TRUE(byEdition[i]);
                EXPECT_EQ(byEdition[i]->ActiveSelf(), i == shown);
            }
        };
        MenuScript* menu = Active<MenuScript>();
        ASSERT_NE(menu, nullptr);
        expectOnly("menu", {menu->tavrol, menu->quimsel, menu->ardune, menu->pelsker});
        LevelScript* level = Active<LevelScript>();
        ASSERT_NE(level, nullptr);
        expectOnly("level", {level->tavrol, level->quimsel, level->ardune, level->pelsker});

        CoinBar* coins = nullptr;
        // The coin bar is expected to be hidden, so the search has to include inactive objects;
        // Active() would not find it.
        for (CoinBar* c : Engine().scene.FindObjectsOfType<CoinBar>(true))
            coins = c;
        ASSERT_NE(coins, nullptr);
        EXPECT_FALSE(coins->Object().ActiveSelf());

        ASSERT_NE(LevelFillBar::fillBar, nullptr);
        EXPECT_FALSE(LevelFillBar::fillBar->Object().ActiveSelf());
        // The fill bar stays hidden until the first fill value arrives, even one as small as a
        // quarter.
        SA::SetFill(0.25f);
        EXPECT_TRUE(LevelFillBar::fillBar->Object().ActiveSelf());

        StaticObjects::scr->OpenSettings();
        headless->RunFrames(1);
        SettingsScript* settings = Active<SettingsScript>();
        ASSERT_NE(settings, nullptr);
        expectOnly("settings", {settings->tavrol.settings, settings->quimsel.settings,
                                settings->ardune.settings, settings->pelsker.settings});
    }
}

TEST_F(Screens, LoadingScreenWaitsForTheDialogWithAFullBarThatNeverJumps)
{
    Config::MarketingSettings::showPrivacyPolicy = true;
    // Capturing starts before the scene loads, so lines logged during loading are counted as well.
    engine::LogCapture log;
    headless->LoadScene(0);
    LoadBar* bar = Active<LoadBar>();
    ASSERT_NE(bar, nullptr);
    float last = 0.0f;
    for (int frame = 0; frame < 120; ++frame)
    {
        headless->RunFrames(1);
        // Frames in which the bar has no image yet are passed over; last stays 0 until then.
        if (!bar->image)
            continue;
        // The bar may move by at most 5 per second, about 0.083 in a frame of 1/60 s. Going from
        // empty to full thus takes at least 12 frames, well within the 120 run here.
        EXPECT_LE(std::abs(bar->image->fillAmount - last), 5.0f / 60.0f + 1e-5f);
        last = bar->image->fillAmount;
    }
    // Progress and bar are both full, yet scene 0 is still active: the open dialog alone holds the
    // game back.
    EXPECT_EQ(Engine().scenes.ActiveIndex(), 0);
    EXPECT_FLOAT_EQ(LoadScript::loadProgress, 1.0f);
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_GT(log.Count(engine::LogLevel::Debug, "S 1"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "S 0"), 0);

    LoadScript* loader = Active<LoadScript>();
    ASSERT_NE(loader, nullptr);
    Services().Answer(engine::HeadlessServices::AlertButton::Positive);
    headless->RunFrames(1);
    EXPECT_FALSE(loader->Enabled()); // handed over in the first frame nothing was pending
    ASSERT_NE(Fade::scr, nullptr);
    // The fade has to be heading away from 0 before the scene changes, which may take up to 60
    // more frames.
    EXPECT_FALSE(Fade::scr->fadeTo0);
    EXPECT_TRUE(headless->RunUntil([&] { return Engine().scenes.ActiveIndex() == 1; }, 60));
}
