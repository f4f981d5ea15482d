/*
 * Checks how the shell finds its canvases, switches between them and scales them to the screen.
 * The scene tests create objects with a CanvasSetup type, then a CanvasChecker, and after EndBuild
 * read what it found through its static scr or through the active flags that StaticObjects leaves
 * behind. The last two tests tie the layout to the screen's width divided by its height, with
 * 0.5625 as the widest aspect still treated as narrow.
 */
#include "ShellFixture.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/CanvasSetup.h"
#include "game/shell/SA.h"
#include "game/shell/StaticObjects.h"

using StandardAssets::CanvasChecker;
using StandardAssets::CanvasSetup;
using StandardAssets::CanvasType;

class Canvases : public ShellFixture
{
protected:
    engine::SceneObject& Tagged(const char* name, CanvasType type, engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject& obj = Engine().scene.Create(name, parent);
        obj.Add<CanvasSetup>().canvasType = type;
        return obj;
    }
};

TEST_F(Canvases, FinderVisitsChildrenBeforeParentsAndLaterRootsLast)
{
    engine::Scene& scene = Engine().scene;
    scene.BeginBuild();
    engine::SceneObject& outer = Tagged("OuterMenu", CanvasType::Menu);
    Tagged("InnerMenu", CanvasType::Menu, &outer);
    engine::SceneObject& gameA = Tagged("GameA", CanvasType::Game);
    gameA.SetActive(false); // inactive ones count too
    engine::SceneObject& holder = scene.Create("Holder");
    // GameB sits under a root made after GameA, so the expected result shows that the last canvas
    // visited of a type is the one kept.
    Tagged("GameB", CanvasType::Game, &holder);
    Tagged("Nothing", CanvasType::None);
    scene.Create("Finder").Add<CanvasChecker>();
    scene.EndBuild();

    ASSERT_EQ(CanvasChecker::scr, scene.Find("Finder")->Get<CanvasChecker>());
    EXPECT_EQ(CanvasChecker::scr->menu->name, "OuterMenu"); // the ancestor over its descendant
    EXPECT_EQ(CanvasChecker::scr->game->name, "GameB");     // the later root
    EXPECT_FALSE(CanvasChecker::scr->settings);
}

TEST_F(Canvases, ScreenSetsSwitchTheFiveCanvases)
{
    engine::Scene& scene = Engine().scene;
    scene.BeginBuild();
    const CanvasType types[] = {CanvasType::Game, CanvasType::Menu, CanvasType::Settings, CanvasType::Level,
                                CanvasType::Coins};
    std::vector<engine::SceneObject*> canvases;
    for (CanvasType t : types)
        canvases.push_back(&Tagged(("Canvas" + std::to_string(static_cast<int>(t))).c_str(), t));
    engine::SceneObject& finder = scene.Create("Finder");
    finder.Add<CanvasChecker>();
    auto& screens = finder.Add<StandardAssets::StaticObjects>();
    scene.EndBuild();

    // Active flags in the order game, menu, settings, level, coins.
    auto state = [&] {
        std::string s;
        for (engine::SceneObject* c : canvases)
            s += c->ActiveSelf() ? "1" : "0";
        return s;
    };
    // Each call starts from the flags the one before left, so the strings also show what gets
    // switched off: OpenMenu turns 00100 into 01011, hiding settings and showing menu, level and
    // coins.
    screens.OpenSettings();
    EXPECT_EQ(state(), "00100");
    screens.OpenMenu();
    EXPECT_EQ(state(), "01011");
    screens.OpenGame();
    EXPECT_EQ(state(), "10011");
}

TEST(CanvasScaling, NarrowScreensMatchWidth)
{
    // 0.5625 is 720 / 1280 and belongs to the narrow side; 0.6 is already wide.
    const std::pair<float, float> cases[] = {{0.5625f, 0}, {0.5f, 0},  {0.46f, 0},
                                             {0.6f, 1},    {0.75f, 1}, {1.0f, 1}};
    for (auto [aspect, match] : cases)
    {
        SCOPED_TRACE(aspect);
        EXPECT_EQ(CanvasSetup::MatchFor(aspect), match);
    }
}

TEST_F(Canvases, CameraScaleOnNarrowAndWideScreens)
{
    engine::SceneObject& cam = Engine().scene.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.Add<engine::Camera>();
    struct Case
    {
        int w, h;
        float want;
    };
    // At 1080 x 2160 the aspect is 0.5, and 0.5625 / 0.5 = 1.125. The other two have 0.75 and
    // exactly 0.5625, where the scale stays 1.
    for (const Case& c : {Case{1080, 2160, 1.125f}, Case{1536, 2048, 1.0f}, Case{720, 1280, 1.0f}})
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        headless->GetPlatform().screen = {c.w, c.h};
        headless->RunFrames(1);
        EXPECT_FLOAT_EQ(StandardAssets::SA::CameraScale(), c.want);
    }
}
