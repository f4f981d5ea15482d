/*
 * Presses the developer keys on a headless engine and checks what they leave behind: static game
 * state, scene objects, materials and log lines. The fixture switches developer mode on and
 * registers the content; most tests then load the start scene, wait for the game scene and its
 * fade, and press keys over whole frames. Much of the checked state is static and outlives an
 * engine, so a guard restores the two switches, and tests that build several engines tear the old
 * one down first.
 */
#include "game/shell/ShellFixture.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/devtools/DeveloperOnly.h"
#include "game/devtools/test.h"
#include "game/shell/Fade.h"
#include "game/shell/GameScript.h"
#include "game/shell/SA.h"
#include "game/shell/StageScript.h"
#include "game/shell/Values.h"

using namespace StandardAssets;
using engine::Key;

namespace {

// Puts the developer switches back the way the process started.
struct DevGuard
{
    bool devMode = DeveloperOnly::devMode;
    bool uiActive = Config::Developer::uiActive;
    ~DevGuard()
    {
        DeveloperOnly::devMode = devMode;
        Config::Developer::uiActive = uiActive;
    }
};

class DevKeys : public ShellFixture
{
protected:
    // The dev member is initialised before this body runs, so it has saved the old devMode by the
    // time the switch is turned on here.
    DevKeys()
    {
        DeveloperOnly::devMode = true;
        content::RegisterContent(Engine());
    }

    // The game scene as a player reaches it, its fade-in over.
    void StartToMenu()
    {
        // Scene 0 moves on to scene 1 without any key. The waits are bounded in frames, so a start
        // that hangs fails instead of looping forever.
        headless->LoadScene(0);
        ASSERT_TRUE(headless->RunUntil([&] { return Engine().scenes.ActiveIndex() == 1; }, 600));
        ASSERT_TRUE(headless->RunUntil([&] { return Fade::scr && !Fade::scr->animate; }, 120));
        ASSERT_TRUE(DeveloperOnly::scr) << "scene 1 carries the developer keys";
    }
    // The keys go down together in one frame and come up in the next.
    void Press(std::initializer_list<Key> keys)
    {
        for (Key k : keys)
            headless->GetPlatform().PressKey(k);
        // All keys are already down when this frame runs, so the order of the list has no
        // influence. The second frame, with the keys up, makes the next press of the same key a
        // new one, as when U is pressed twice.
        headless->RunFrames(1);
        for (Key k : keys)
            headless->GetPlatform().ReleaseKey(k);
        headless->RunFrames(1);
    }
    // The developer log lines and stage warnings since the scene started, in order.
    std::vector<std::string> DevLines() const
    {
        std::vector<std::string> out;
        for (const engine::LogRecord& r : headless->LogLines())
            if (r.tag == "DeveloperOnly" || r.tag == "StageScript")
                out.push_back(r.text);
        return out;
    }
    // Both helpers go through StageScript::scr, so they may only be called once a scene with a
    // StageScript is running.
    int LitStages() const { return StageScript::scr->currentStage; }
    size_t StagePoints() const { return StageScript::scr->stagePointScripts.size(); }

    DevGuard dev;
};

const std::string noNextStage = "Nächste Stage aktivieren nicht möglich ";

TEST_F(DevKeys, EachKeyDrivesTheLevelFlow)
{
    StartToMenu();
    Press({Key::F});
    EXPECT_TRUE(SA::Hide::isGame) << "F starts the level";
    Press({Key::G});
    EXPECT_FALSE(SA::Hide::isGame);
    EXPECT_EQ(Values::levelCompleted, true) << "G wins it";

    Press({Key::J});
    EXPECT_TRUE(Fade::scr->animate) << "J fades out to load the scene again";
    // GameScript::scr is already set before the reload, so waiting for it alone would succeed at
    // once. This reference turns false when the old script is destroyed, and only then does a set
    // scr mean the new scene's script.
    const engine::Ref<GameScript> before = *GameScript::scr;
    ASSERT_TRUE(headless->RunUntil([&] { return !before && GameScript::scr; }, 300));
    ASSERT_TRUE(headless->RunUntil([&] { return Fade::scr && !Fade::scr->animate; }, 120));
    EXPECT_FALSE(Values::levelCompleted.has_value()) << "a fresh game scene";

    Press({Key::F});
    Press({Key::H});
    EXPECT_EQ(Values::levelCompleted, false) << "H loses it";

    Press({Key::Y});
    EXPECT_EQ(StagePoints(), 3u) << "Y makes three stage points";
    Press({Key::X});
    EXPECT_EQ(LitStages(), 1) << "X lights the first";
    EXPECT_EQ(DevLines(), (std::vector<std::string>{"Y", "X"}));
}

TEST_F(DevKeys, SeveralKeysInOneFrameActInTheirFixedOrder)
{
    struct Case
    {
        const char* what;
        std::initializer_list<Key> keys;
        bool isGame;
        std::optional<bool> levelCompleted;
        int litStages;
        // In the last case X finds no stage point, and the warning stands before the line X
        // because the attempt is made before the key is logged.
        std::vector<std::string> lines;
    };
    // Were G tested before F, the level would still be running; were Y before X, a point would be lit.
    const Case cases[] = {
        {"F then G: started and won", {Key::G, Key::F}, false, true, 0, {}},
        {"F then H: started and lost", {Key::H, Key::F}, false, false, 0, {}},
        {"X then Y: nothing to light yet, then three points",
         {Key::Y, Key::X},
         false,
         std::nullopt,
         0,
         {noNextStage, "X", "Y"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The old engine goes first, then the statics, and the new engine gets its data path and
        // content before a scene loads. levelCompleted is static, so the false of the second case
        // must not reach the third, which expects no value. devMode has to stay true across this,
        // or no key would act.
        headless.reset();
        StandardAssets::ResetProcessStatics();
        headless = std::make_unique<engine::HeadlessEngine>();
        headless->Services().dataPath = dir.String();
        content::RegisterContent(Engine());
        StartToMenu();
        Press(c.keys);
        EXPECT_EQ(SA::Hide::isGame, c.isGame);
        EXPECT_EQ(Values::levelCompleted, c.levelCompleted);
        EXPECT_EQ(LitStages(), c.litStages);
        EXPECT_EQ(DevLines(), c.lines);
    }

    // G and H together after F: G wins, H finds no level running.
    Press({Key::F});
    // This runs on in the last case's engine, where no level had been started before F. Had H
    // acted first, the value would be false.
    Press({Key::H, Key::G});
    EXPECT_EQ(Values::levelCompleted, true);
}

TEST_F(DevKeys, WithoutDevTheyOnlyRegister)
{
    // Switched off before the scene loads, so the component starts without it. StartToMenu still
    // asserts DeveloperOnly::scr, which is the registering part; acting keys would leave a running
    // level, stage points and a Cut object.
    DeveloperOnly::devMode = false;
    StartToMenu();
    Press({Key::F, Key::Y, Key::T});
    EXPECT_FALSE(SA::Hide::isGame);
    EXPECT_EQ(StagePoints(), 0u);
    EXPECT_EQ(Engine().scene.Find("Cut"), nullptr);
    EXPECT_TRUE(DevLines().empty());
}

TEST_F(DevKeys, ASecondInstanceSwitchesItselfOff)
{
    StartToMenu();
    DeveloperOnly* first = DeveloperOnly::scr.Get();
    // Adding the component is enough: it disables itself before another frame runs.
    DeveloperOnly& second = Engine().scene.Create("More keys").Add<DeveloperOnly>();
    EXPECT_FALSE(second.Enabled());
    EXPECT_EQ(DeveloperOnly::scr.Get(), first);

    // Y first makes three points, so a second acting instance would have one more to light and the
    // count would be 2.
    Press({Key::Y});
    Press({Key::X});
    EXPECT_EQ(LitStages(), 1) << "one X, one stage: only one instance acts";

    // Once the first is gone, the next one to come takes over.
    Engine().scene.Destroy(first->Object());
    headless->RunFrames(1);
    // The disabled second instance is still in the scene, yet it does not step in for the first.
    EXPECT_FALSE(DeveloperOnly::scr);
    DeveloperOnly& third = Engine().scene.Create("Keys again").Add<DeveloperOnly>();
    EXPECT_TRUE(third.Enabled());
    EXPECT_EQ(DeveloperOnly::scr.Get(), &third);
}

TEST_F(DevKeys, TCutsACubeWithAHoleWhereTheCameraLooks)
{
    StartToMenu();
    headless->RunFrames(120); // the chase camera eases onto the draw point; let it come to rest first
    Press({Key::T});
    engine::SceneObject* cut = Engine().scene.Find("Cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(Engine().scene.Find("Cube"), nullptr) << "the primitives are gone";
    EXPECT_EQ(Engine().scene.Find("Cylinder"), nullptr);

    const engine::MeshRenderer* renderer = cut->Get<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh, nullptr);
    ASSERT_EQ(renderer->mesh->subMeshes.size(), 2u) << "the cube's faces and the hole's wall";
    EXPECT_GT(renderer->mesh->subMeshes[1].size(), 0u);
    ASSERT_EQ(renderer->materials.size(), 2u);
    EXPECT_NE(renderer->materials[0]->color(), renderer->materials[1]->color());

    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 onScreen = camera->WorldToScreenPoint(cut->transform.Position());
    const engine::Screen screen = engine::Camera::CurrentScreen();
    // A point behind the camera can project to the middle too, so the depth is checked as well as
    // x and y.
    EXPECT_GT(onScreen.z, 0.0f) << "in front of the camera";
    // The race camera keeps gliding after the cut is placed, so allow a few pixels.
    EXPECT_NEAR(onScreen.x, screen.width * 0.5f, 4.0f);
    EXPECT_NEAR(onScreen.y, screen.height * 0.5f, 4.0f);
}

TEST_F(DevKeys, TheMotionBlurTestPutsAGlobalVolumeOnItsLayer)
{
    engine::SceneObject& host = Engine().scene.Create("Blur test");
    // The layer is set before the component is added, because the volume already exists when Add
    // returns and has to carry the host's layer.
    host.SetLayer(5);
    test& blur = host.Add<test>();
    ASSERT_TRUE(blur.m_Volume);
    const engine::PostProcessVolume& volume = *blur.m_Volume;
    EXPECT_EQ(volume.Object().Layer(), 5);
    EXPECT_TRUE(volume.isGlobal);
    EXPECT_EQ(volume.priority, 100.0f);
    using Blur = engine::PostProcessVolume::MotionBlur;
    for (const Blur* m : std::initializer_list<const Blur*>{&volume.motionBlur, &test::m_Blur})
    {
        EXPECT_TRUE(m->enabled.overrideState && m->enabled.value);
        EXPECT_TRUE(m->shutterAngle.overrideState);
        EXPECT_EQ(m->shutterAngle.value, 180.0f);
        EXPECT_TRUE(m->sampleCount.overrideState);
        EXPECT_EQ(m->sampleCount.value, 0);
    }
    // A global volume applies at any position, so an arbitrary one is asked for. The stored sample
    // count 0 comes back as defaultSampleCount.
    const engine::MotionBlurSettings s = engine::PostProcessVolume::MotionBlurAt({123, -4, 56});
    EXPECT_EQ(s.amount, 1.0f);
    EXPECT_EQ(s.shutterAngle, 180.0f);
    EXPECT_EQ(s.sampleCount, engine::PostProcessVolume::MotionBlur::defaultSampleCount);
}

// Writes "image name" or "text name" when switched off, so the test sees the order.
template <class Base> class Watched : public Base
{
public:
    // Only a reference to the list is kept, so the list has to outlive the component, including
    // the OnDisable calls during engine teardown.
    Watched(std::vector<std::string>& out, const char* kind) : log(out), kind(kind) {}

protected:
    void OnDisable() override { log.push_back(std::string(kind) + " " + this->Object().name); }

private:
    std::vector<std::string>& log;
    const char* kind;
};

TEST_F(DevKeys, CheckUIHidesEveryActiveImageAndTextImagesFirst)
{
    for (bool uiActive : {true, false})
    {
        SCOPED_TRACE(uiActive ? "interface kept" : "interface off");
        headless.reset();
        headless = std::make_unique<engine::HeadlessEngine>();
        Config::Developer::uiActive = uiActive;
        engine::Scene& scene = Engine().scene;
        std::vector<std::string> off;
        scene.Create("Keys").Add<DeveloperOnly>();
        engine::SceneObject& canvas = scene.Create("Canvas");
        // The text is created before the image, so images coming first in the log cannot be a
        // result of creation order.
        scene.Create("title", canvas).Add<Watched<engine::Text>>(off, "text");
        scene.Create("panel", canvas).Add<Watched<engine::Image>>(off, "image");
        engine::SceneObject& hidden = scene.Create("hidden", canvas);
        hidden.Add<Watched<engine::Image>>(off, "image");
        hidden.SetActive(false);
        scene.Create("kept").Add<Watched<engine::Text>>(off, "text").Object().DontDestroyOnLoad();
        // Switching the hidden object off has already written a line; the list is emptied so that
        // only what the check does remains.
        off.clear();
        headless->RunFrames(1);

        if (uiActive)
            EXPECT_TRUE(off.empty());
        else
            EXPECT_EQ(off, (std::vector<std::string>{"image panel", "text title", "text kept"}));
        EXPECT_EQ(hidden.Get<engine::Image>()->Enabled(), true) << "an inactive image is left alone";
        headless.reset(); // while `off` is still there for the last OnDisable calls
    }
}

TEST_F(DevKeys, UFlipsTheInterfaceSwitch)
{
    Config::Developer::uiActive = true;
    StartToMenu();
    auto shown = [&] {
        return Engine().scene.FindObjectsOfType<engine::Image>().size() +
               Engine().scene.FindObjectsOfType<engine::Text>().size();
    };
    auto enabled = [&] {
        size_t n = 0;
        for (engine::Image* i : Engine().scene.FindObjectsOfType<engine::Image>())
            n += i->Enabled();
        for (engine::Text* t : Engine().scene.FindObjectsOfType<engine::Text>())
            n += t->Enabled();
        return n;
    };
    // Zero after the key would prove nothing if nothing had been enabled before.
    const size_t before = enabled();
    ASSERT_GT(before, 0u) << "the menu shows images and texts";

    Press({Key::U});
    EXPECT_FALSE(Config::Developer::uiActive);
    EXPECT_EQ(enabled(), 0u) << "every image and text of the menu hidden, out of " << shown();

    Press({Key::U});
    EXPECT_TRUE(Config::Developer::uiActive);
    // The second U does not bring back the components hidden by the first, so this new text is the
    // only enabled one and the count is 1.
    engine::Text& late = Engine().scene.Create("late").Add<engine::Text>();
    headless->RunFrames(1);
    EXPECT_TRUE(late.Enabled()) << "switched back on, new elements show";
    EXPECT_EQ(enabled(), 1u) << "what was hidden stays hidden until the scene loads again";
}

TEST(DeveloperKeys, AreListedInTheLogOnce)
{
    DevGuard dev;
    DeveloperOnly::devMode = false;
    engine::LogCapture log;
    DeveloperOnly::EnableDeveloperKeys();
    DeveloperOnly::EnableDeveloperKeys();
    EXPECT_TRUE(DeveloperOnly::devMode);
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "developer keys:"), 1);
    // The blanks around each letter keep it from matching inside a word.
    for (const char* key : {"  F ", "  G ", "  H ", "  J ", "  X ", "  Y ", "  T ", "  U "})
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Debug, key), 1) << key;
}

} // namespace
