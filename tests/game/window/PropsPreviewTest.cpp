// Draws every obstacle kind, the two items, the traffic, the tutorial glow and every scenery template in
// a real (hidden) window, seen from where the chase camera sits, and writes the PNGs to screens/ of the
// build folder (or $VELKORIS_SCREENS_DIR) for people to look at. The test checks that each shot is drawn
// and that the obstacle kinds do not look alike.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/content/PropTemplates.h"
#include "game/race/LeuchtScript.h"
#include "game/shell/ResetProcessStatics.h"
#include "support/TempDir.h"
#include "support/GameWindow.h"
#include "support/Screenshot.h"
#include "support/TestWindow.h"

namespace {

using testsupport::Changed;
using testsupport::ReadScreenshot;
using testsupport::ScreensDir;
using testsupport::Screenshot;
using testsupport::Spread;

// A stage like a course's: the player's car at the start (x 0), an opponent beside it at x 3, the chase
// camera 7 behind and 3.6 above the car, sun with soft shadows, a ground slab 20 wide whose top is y = 0,
// and the thing under test a few units ahead. The cars are traffic cars scaled to a racer's size (2 long).
void Stage(engine::Scene& scene, bool withGround)
{
    engine::SceneObject& cam = scene.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.localPosition = {0.0f, 3.6f, -7.0f};
    cam.transform.LookAt({0.0f, 0.0f, 9.0f});
    cam.Add<engine::Camera>().clearColor = {0.62f, 0.8f, 0.96f, 1.0f};
    engine::SceneObject& sun = scene.Create("Directional Light");
    sun.transform.SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.Add<engine::Light>();
    light.shadows = engine::LightShadows::Soft;
    light.shadowStrength = 0.6f;
    if (!withGround)
        return;
    auto slab = std::make_shared<engine::Material>("Ground", engine::Color(0.42f, 0.45f, 0.52f));
    // Two stretches of ground with a gap between them, as a course has, so the scenery shows below.
    for (const auto& [z, length] : {std::pair{4.0f, 28.0f}, std::pair{42.0f, 30.0f}})
    {
        engine::SceneObject& ground = scene.Create("Ground");
        ground.transform.localPosition = {0.0f, -0.5f, z};
        ground.transform.localScale = {20.0f, 1.0f, length};
        ground.Add<engine::MeshRenderer>(engine::Primitives::Cube(), slab);
    }
    auto road = std::make_shared<engine::Material>("Road", engine::Color(0.25f, 0.26f, 0.3f));
    for (float x : {0.0f, 3.0f})
    {
        engine::SceneObject& strip = scene.Create("Road");
        strip.transform.localPosition = {x, 0.01f, 8.0f};
        strip.transform.localScale = {2.4f, 0.02f, 36.0f};
        strip.Add<engine::MeshRenderer>(engine::Primitives::Cube(), road);
        engine::SceneObject& car = scene.Instantiate(content::TrafficCarTemplate());
        car.transform.localPosition = {x, 0.12f, x == 0.0f ? 0.0f : 1.5f};
        car.transform.SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
        car.transform.localScale = glm::vec3(2.2f);
    }
}

} // namespace

TEST(PropsPreview, EveryPropIsDrawnFromTheChaseCamera)
{
    const std::filesystem::path out = ScreensDir();
    std::filesystem::create_directories(out);
    StandardAssets::ResetProcessStatics();
    testsupport::TempDir data;
    testsupport::TestWindow window;
    if (!window.Open(testsupport::TestWindowDef(data.String())))
        return;
    engine::SdlPlatform& platform = *window.platform;
    engine::Engine& engine = *window.eng;
    std::string error;

    using Obstacle = ObstacleScript::Obstacle;
    struct Case
    {
        std::string name;
        std::function<void(engine::Scene&)> build;
        int frames;
        std::function<void(engine::Scene&)> late = {}; // runs 8 frames before the shot
    };
    std::vector<Case> cases;
    const char* kindNames[] = {"MoveRight", "Rotate",   "Spin",    "Swing",
                               "Car",       "TwoDoors", "Sweeper", "ManyMove"};
    for (int k = 0; k < 8; ++k)
        cases.push_back({std::string("obstacle-") + kindNames[k],
                         [k](engine::Scene& scene) {
                             Stage(scene, true);
                             engine::SceneObject& o =
                                 scene.Instantiate(content::ObstacleTemplate(static_cast<Obstacle>(k)),
                                                   {0.0f, 0.0f, 7.0f}, glm::quat(1, 0, 0, 0));
                             // Traffic spans the course, so its cars come out a racer's size.
                             o.transform.localScale = glm::vec3(k == 4 ? 9.0f : 3.0f);
                         },
                         30});
    cases.push_back({"items",
                     [](engine::Scene& scene) {
                         Stage(scene, true);
                         scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Blitz),
                                           {-1.5f, 0.0f, 4.0f}, glm::quat(1, 0, 0, 0));
                         scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Schild),
                                           {1.5f, 0.0f, 4.0f}, glm::quat(1, 0, 0, 0));
                     },
                     30});
    cases.push_back({"items-collected",
                     [](engine::Scene& scene) {
                         Stage(scene, true);
                         scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Blitz),
                                           {-1.5f, 0.0f, 4.0f}, glm::quat(1, 0, 0, 0));
                         scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Schild),
                                           {1.5f, 0.0f, 4.0f}, glm::quat(1, 0, 0, 0));
                     },
                     30,
                     [](engine::Scene& scene) {
                         for (ItemScript* item : scene.FindObjectsOfType<ItemScript>())
                             item->SetOff();
                     }});
    cases.push_back(
        {"glow-off",
         [](engine::Scene& scene) {
             Stage(scene, true);
             scene.Instantiate(content::TutorialGlowTemplate(), {0.0f, 0.0f, 4.0f}, glm::quat(1, 0, 0, 0));
         },
         24});
    cases.push_back({"glow",
                     [](engine::Scene& scene) {
                         Stage(scene, true);
                         engine::SceneObject& glow = scene.Instantiate(
                             content::TutorialGlowTemplate(), {0.0f, 0.0f, 4.0f}, glm::quat(1, 0, 0, 0));
                         glow.Get<LeuchtScript>()->activ = true;
                     },
                     24});
    const std::vector<std::vector<engine::Template>> sets = content::EnvironmentSets();
    // A stretch of course as a player meets it: scenery, items, a gate and a swing ahead; once in the
    // first mood and once in the darkest (the twilight snow of course 11).
    for (const auto& [name, mood] : {std::pair{"course", size_t{0}}, std::pair{"course-dusk", size_t{10}}})
        cases.push_back({name,
                         [tmpl = sets[0][mood % sets[0].size()]](engine::Scene& scene) {
                             Stage(scene, true);
                             scene.Instantiate(tmpl);
                             scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Blitz),
                                               {0.0f, 0.0f, 6.0f}, glm::quat(1, 0, 0, 0));
                             scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Schild),
                                               {3.0f, 0.0f, 9.0f}, glm::quat(1, 0, 0, 0));
                             scene
                                 .Instantiate(content::ObstacleTemplate(Obstacle::TwoDoors),
                                              {0.0f, 0.0f, 14.0f}, glm::quat(1, 0, 0, 0))
                                 .transform.localScale = glm::vec3(3.0f);
                             scene
                                 .Instantiate(content::ObstacleTemplate(Obstacle::Car), {0.0f, 0.0f, 24.0f},
                                              glm::quat(1, 0, 0, 0))
                                 .transform.localScale = glm::vec3(9.0f);
                             scene
                                 .Instantiate(content::ObstacleTemplate(Obstacle::Swing), {0.0f, 0.0f, 34.0f},
                                              glm::quat(1, 0, 0, 0))
                                 .transform.localScale = glm::vec3(3.0f);
                         },
                         30});
    for (size_t s = 0; s < sets.size(); ++s)
        for (size_t t = 0; t < sets[s].size(); ++t)
            cases.push_back({"scenery-" + std::to_string(s) + "-" + std::to_string(t),
                             [tmpl = sets[s][t]](engine::Scene& scene) {
                                 Stage(scene, true);
                                 scene.Instantiate(tmpl);
                             },
                             3});

    std::vector<Screenshot> kinds;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.scene.DestroyAllButKept();
        c.build(engine.scene);
        for (int i = 0; i < c.frames; ++i)
        {
            if (c.late && i == c.frames - 8)
                c.late(engine.scene);
            engine::RunFrame(engine);
        }
        const std::string file = (out / ("props-" + c.name + ".png")).string();
        ASSERT_TRUE(platform.SaveScreenshot(file, &error)) << error;
        Screenshot shot = ReadScreenshot(file);
        EXPECT_GT(Spread(shot), 8.0) << "looks blank";
        if (c.name.rfind("obstacle-", 0) == 0)
            kinds.push_back(std::move(shot));
    }
    for (size_t i = 1; i < kinds.size(); ++i)
        EXPECT_GT(Changed(kinds[i - 1], kinds[i]), 0.01)
            << "obstacle kind " << i << " looks like the one before";
    engine.scene.DestroyAllButKept();
    StandardAssets::ResetProcessStatics();
}
