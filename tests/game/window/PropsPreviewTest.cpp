// Draws every obstacle kind, the two items, the traffic, the tutorial glow and every scenery template in
// a real (hidden) window, seen from where the chase camera sits, and writes the PNGs to screens/ of the
// build folder (or $VELKORIS_SCREENS_DIR) for people to look at. The test checks that each shot is drawn
// and that the obstacle kinds do not look alike.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "engine/core/Engine.h"
#include "engine/core/Frame.h"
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

namespace {

struct Shot
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Shot ReadShot(const std::string& path)
{
    Shot s;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &s.width, &s.height, &channels, 3);
    if (data)
    {
        s.rgb.assign(data, data + static_cast<size_t>(s.width * s.height * 3));
        stbi_image_free(data);
    }
    return s;
}

double Brightness(const Shot& s, size_t pixel)
{
    return 0.3 * s.rgb[pixel * 3] + 0.59 * s.rgb[pixel * 3 + 1] + 0.11 * s.rgb[pixel * 3 + 2];
}

double Spread(const Shot& s)
{
    double sum = 0, sq = 0;
    const size_t n = s.rgb.size() / 3;
    for (size_t i = 0; i < n; ++i)
    {
        sum += Brightness(s, i);
        sq += Brightness(s, i) * Brightness(s, i);
    }
    const double mean = sum / static_cast<double>(n);
    return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
}

double Changed(const Shot& a, const Shot& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 1.0;
    size_t changed = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        changed += (std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                    std::abs(a.rgb[i + 2] - b.rgb[i + 2])) > 48;
    return static_cast<double>(changed) / static_cast<double>(a.rgb.size() / 3);
}

std::filesystem::path ScreensDir()
{
    if (const char* dir = std::getenv("VELKORIS_SCREENS_DIR"); dir && *dir)
        return dir;
    return VELKORIS_SCREENS_DIR_DEFAULT;
}

// A stage like a course's: camera 6 behind and 4 above a car-sized box, sun with soft shadows, a ground
// slab whose top is y = 0, and the thing under test a few units ahead.
void Stage(engine::Scene& scene, bool withGround)
{
    engine::SceneObject& cam = scene.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.localPosition = {0.0f, 4.0f, -6.0f};
    cam.transform.LookAt({0.0f, 0.5f, 6.0f});
    cam.Add<engine::Camera>().clearColor = {0.62f, 0.8f, 0.96f, 1.0f};
    engine::SceneObject& sun = scene.Create("Directional Light");
    sun.transform.SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.Add<engine::Light>();
    light.shadows = engine::LightShadows::Soft;
    light.shadowStrength = 0.6f;
    if (!withGround)
        return;
    auto slab = std::make_shared<engine::Material>("Ground", engine::Color(0.42f, 0.45f, 0.52f));
    engine::SceneObject& ground = scene.Create("Ground");
    ground.transform.localPosition = {0.0f, -0.25f, 10.0f};
    ground.transform.localScale = {9.0f, 0.5f, 40.0f};
    ground.Add<engine::MeshRenderer>(engine::Primitives::Cube(), slab);
    engine::SceneObject& car = scene.Create("Car");
    car.transform.localPosition = {0.0f, 0.35f, 0.0f};
    car.transform.localScale = {1.0f, 0.5f, 1.8f};
    car.Add<engine::MeshRenderer>(engine::Primitives::Cube(), std::make_shared<engine::Material>(
                                                                  "Car", engine::Color(0.95f, 0.3f, 0.6f)));
}

} // namespace

TEST(PropsPreview, EveryPropIsDrawnFromTheChaseCamera)
{
    const std::filesystem::path out = ScreensDir();
    std::filesystem::create_directories(out);
    StandardAssets::ResetProcessStatics();
    testsupport::TempDir data;
    engine::SdlPlatformDef def;
    def.dataDir = data.String();
    def.visible = false;
    def.pace = false;
    def.audio = false;
    def.pauseOnFocusLoss = false;
    def.frameSeconds = 1.0 / 60.0;
    engine::SdlPlatform platform(def);
    std::string error;
    if (!platform.Open(&error))
        GTEST_SKIP() << "no display: " << error;
    engine::Engine engine(platform);
    platform.Install(engine);

    using Obstacle = ObstacleScript::Obstacle;
    struct Case
    {
        std::string name;
        std::function<void(engine::Scene&)> build;
        int frames;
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
                             o.transform.localScale = glm::vec3(3.0f);
                         },
                         50});
    cases.push_back({"items",
                     [](engine::Scene& scene) {
                         Stage(scene, true);
                         scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Blitz),
                                           {-1.5f, 0.0f, 4.0f}, glm::quat(1, 0, 0, 0));
                         scene.Instantiate(content::ItemTemplate(ItemScript::ItemType::Schild),
                                           {1.5f, 0.0f, 4.0f}, glm::quat(1, 0, 0, 0));
                     },
                     40});
    cases.push_back({"glow",
                     [](engine::Scene& scene) {
                         Stage(scene, true);
                         engine::SceneObject& glow = scene.Instantiate(
                             content::TutorialGlowTemplate(), {0.0f, 0.0f, 4.0f}, glm::quat(1, 0, 0, 0));
                         glow.Get<LeuchtScript>()->activ = true;
                     },
                     24});
    const std::vector<std::vector<engine::Template>> sets = content::EnvironmentSets();
    for (size_t s = 0; s < sets.size(); ++s)
        for (size_t t = 0; t < sets[s].size(); ++t)
            cases.push_back({"scenery-" + std::to_string(s) + "-" + std::to_string(t),
                             [tmpl = sets[s][t]](engine::Scene& scene) {
                                 Stage(scene, true);
                                 scene.Instantiate(tmpl);
                             },
                             3});

    std::vector<Shot> kinds;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.scene.DestroyAllButKept();
        c.build(engine.scene);
        for (int i = 0; i < c.frames; ++i)
            engine::RunFrame(engine);
        const std::string file = (out / ("props-" + c.name + ".png")).string();
        ASSERT_TRUE(platform.SaveScreenshot(file, &error)) << error;
        Shot shot = ReadShot(file);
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
