// The scene pass draws only what the camera can see, the shadow pass only what can throw a shadow into
// the view, and a shadow map drawn from the same casters in the same places is used again; none of it
// may change the picture. Runs in a hidden window (test.sh starts Xvfb).
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Frame.h"
#include "engine/gl/GlRenderer.h"
#include "tests/showcase/RenderShowcase.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

// The same picture, or what differs: the sizes, or how many pixels and the first of them.
::testing::AssertionResult SamePicture(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure()
               << "pictures of " << a.size() / 4 << " and " << b.size() / 4 << " pixels";
    size_t differ = 0, first = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        if (!std::equal(a.begin() + static_cast<long>(i), a.begin() + static_cast<long>(i) + 4,
                        b.begin() + static_cast<long>(i)))
        {
            if (differ++ == 0)
                first = i / 4;
        }
    if (differ == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differ << " of " << a.size() / 4 << " pixels differ, the first " << first << " ("
           << int(a[first * 4]) << "," << int(a[first * 4 + 1]) << "," << int(a[first * 4 + 2]) << " against "
           << int(b[first * 4]) << "," << int(b[first * 4 + 1]) << "," << int(b[first * 4 + 2]) << ")";
}

// No pixel more than `levels` apart: maps placed differently over the same world-fixed texels round their
// coordinates a little differently, a stale or missing shadow is tens of levels off.
::testing::AssertionResult NearlySamePicture(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                             int levels)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure()
               << "pictures of " << a.size() / 4 << " and " << b.size() / 4 << " pixels";
    size_t off = 0, first = 0;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const int d = std::abs(int(a[i]) - int(b[i]));
        most = std::max(most, d);
        if (d > levels && off++ == 0)
            first = i / 4;
    }
    if (off == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << off << " values more than " << levels << " apart (at most "
                                         << most << "), the first at pixel " << first;
}

class SceneCulling : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        if (!Open())
            return;
        engine::RenderShowcase::Build(eng->scene);
    }
    std::vector<uint8_t> Frame()
    {
        engine::RunFrame(*eng);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(platform->Renderer().ReadFrame(rgba, w, h));
        return rgba;
    }
    engine::SceneObject& Object(const char* name) { return *eng->scene.Find(name); }
    const engine::GlSceneRenderer& Scene() { return platform->Renderer().Scene(); }
    engine::SceneObject& AddCube(const char* name, const glm::vec3& at)
    {
        engine::SceneObject& o = eng->scene.Create(name);
        o.transform.SetPosition(at);
        o.Add<engine::MeshRenderer>(engine::Primitives::Cube(),
                                    std::make_shared<engine::Material>(name, engine::Color{1, 0, 1, 1}));
        return o;
    }
};

TEST_F(SceneCulling, WhatTheViewCannotShowIsNotDrawnAndThePictureStaysTheSame)
{
    const std::vector<uint8_t> before = Frame();
    const int visible = Scene().LastVisibleItems();
    const int casters = Scene().LastShadowCasters();
    ASSERT_GT(visible, 0);
    ASSERT_GT(casters, 0);

    // Behind the camera, and far off to the side across the light: neither drawn nor casting.
    AddCube("Behind", {0.0f, 1.0f, -40.0f});
    AddCube("Aside", {0.0f, 1.0f, 400.0f});
    const std::vector<uint8_t> after = Frame();
    EXPECT_EQ(Scene().LastVisibleItems(), visible);
    EXPECT_EQ(Scene().LastShadowCasters(), casters);
    EXPECT_TRUE(SamePicture(after, before));

    // Off the ground towards the light, a tall block still throws its shadow onto it.
    engine::SceneObject& tower = AddCube("Tower", {-9.0f, 6.0f, 2.0f});
    tower.transform.localScale = {1.0f, 12.0f, 1.0f};
    Frame();
    EXPECT_EQ(Scene().LastShadowCasters(), casters + 1);
}

TEST_F(SceneCulling, AShadowMapFromUnmovedCastersIsUsedAgainAndLooksTheSame)
{
    // The ball neither casts nor takes shadows: moving it leaves the map as it was.
    engine::MeshRenderer& ball = *Object("Ball").Get<engine::MeshRenderer>();
    ball.castShadows = false;
    ball.receiveShadows = false;
    const std::vector<uint8_t> drawn = Frame();
    ASSERT_TRUE(Scene().LastFrameHadShadows());
    EXPECT_FALSE(Scene().LastShadowMapReused());

    const glm::vec3 home = Object("Ball").transform.Position();
    Object("Ball").transform.SetPosition(home + glm::vec3(0.0f, 0.0f, 1.0f));
    const std::vector<uint8_t> moved = Frame();
    EXPECT_TRUE(Scene().LastShadowMapReused());
    EXPECT_NE(moved, drawn);
    Object("Ball").transform.SetPosition(home);
    EXPECT_TRUE(
        SamePicture(Frame(), drawn)); // the map kept from the first frame gives the first frame's shadows
    EXPECT_TRUE(Scene().LastShadowMapReused());

    // A caster moved: drawn again.
    Object("Box").transform.Translate({0.3f, 0.0f, 0.0f});
    Frame();
    EXPECT_FALSE(Scene().LastShadowMapReused());
}

// A caster that moves has only its part of the map drawn again, from the casters that reach there; the
// picture is the one a whole new map gives.
TEST_F(SceneCulling, AMovingCasterRedrawsOnlyItsPartOfTheMapAndLooksAsAWholeMapWould)
{
    // The ball casts no shadow here: moving it makes a new frame without changing the map.
    const auto noBallShadow = [&] { Object("Ball").Get<engine::MeshRenderer>()->castShadows = false; };
    noBallShadow();
    Frame();
    const int casters = Scene().LastShadowCasters();
    ASSERT_GT(casters, 2);
    EXPECT_EQ(Scene().LastShadowCastersDrawn(), casters) << "a first map is drawn whole";
    Object("Ball").transform.Translate({0.0f, 0.0f, 0.5f});
    Frame();
    EXPECT_TRUE(Scene().LastShadowMapReused());
    EXPECT_EQ(Scene().LastShadowCastersDrawn(), 0);

    engine::SceneObject& box = Object("Box");
    std::vector<uint8_t> moved;
    for (int i = 0; i < 4; ++i)
    {
        box.transform.Translate({0.25f, 0.0f, 0.1f});
        moved = Frame();
        EXPECT_FALSE(Scene().LastShadowMapReused());
        EXPECT_GT(Scene().LastShadowCastersDrawn(), 0);
        EXPECT_LT(Scene().LastShadowCastersDrawn(), casters) << "the casters far from the box are not drawn";
    }
    // A caster that goes clears its shadow; one that comes back draws it again.
    box.Get<engine::MeshRenderer>()->castShadows = false;
    const std::vector<uint8_t> without = Frame();
    EXPECT_NE(without, moved);
    box.Get<engine::MeshRenderer>()->castShadows = true;
    EXPECT_TRUE(SamePicture(Frame(), moved));

    // The same scene in a new window, its map drawn whole at once.
    const glm::vec3 at = box.transform.Position();
    const glm::vec3 ballAt = Object("Ball").transform.Position();
    TearDown();
    SetUp();
    if (!eng)
        return; // the second window did not open: the test has failed, and says why
    noBallShadow();
    Object("Box").transform.SetPosition(at);
    Object("Ball").transform.SetPosition(ballAt);
    EXPECT_TRUE(SamePicture(Frame(), moved));
    EXPECT_EQ(Scene().LastShadowCastersDrawn(), Scene().LastShadowCasters());
}

// A caster that stops moving joins the still casters' map after a while, one that starts moving leaves it
// (its old shadow cleared there), and one that goes takes its shadow with it: at every step the picture
// is the one a map drawn whole at once gives.
TEST_F(SceneCulling, CastersJoinAndLeaveTheStillMapAndTheShadowsStayAsAWholeMapDrawsThem)
{
    const auto box = [&]() -> engine::SceneObject& { return Object("Box"); };
    const auto pillar = [&]() -> engine::SceneObject& { return Object("Pillar"); };
    // A frame the same as the last one is not drawn again: the ball, casting no shadow, moves a little
    // every frame, so each one is drawn and runs a shadow pass.
    int ballSteps = 0;
    const glm::vec3 ballHome = Object("Ball").transform.Position(); // the same in every new window
    const auto newFrame = [&] {
        Object("Ball").Get<engine::MeshRenderer>()->castShadows = false;
        Object("Ball").transform.SetPosition(ballHome +
                                             glm::vec3(0.0f, 0.0f, 0.01f * static_cast<float>(++ballSteps)));
        return Frame();
    };
    newFrame();
    EXPECT_EQ(Scene().LastMovingShadowCasters(), 0) << "a first map holds every caster as still";
    const int casters = Scene().LastShadowCasters();
    constexpr int settle = static_cast<int>(engine::GlSceneRenderer::settlePasses);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        int frames;  // drawn after the change
        int moving;  // casters drawn over the still map in the last of them
        int drawn;   // casters drawn into either map in the last of them; -1: not checked
        int casters; // more or fewer than at the start
    };
    const Step steps[] = {
        {"the box moves: it leaves the still map",
         [&] {
             box().transform.Translate({0.3f, 0.0f, 0.0f});
         },
         1, 1, -1, 0},
        {"it keeps moving: only it is drawn",
         [&] {
             box().transform.Translate({0.2f, 0.0f, 0.2f});
         },
         1, 1, 1, 0},
        {"it stands still, not yet long enough", [] {}, settle - 2, 1, 0, 0},
        {"long enough: it joins the still map, drawn into it", [] {}, 2, 0, 1, 0},
        {"the pillar moves while the box stands",
         [&] {
             pillar().transform.Translate({0.0f, 0.0f, 0.4f});
         },
         1, 1, -1, 0},
        {"the box goes", [&] { box().Get<engine::MeshRenderer>()->castShadows = false; }, 1, 1, -1, -1},
        {"and comes back, as a new caster", [&] { box().Get<engine::MeshRenderer>()->castShadows = true; }, 1,
         2, -1, 0},
    };
    // Each step is checked against a whole map drawn in a window of its own; the steps then run again from
    // the start in a fresh window up to the next one.
    for (size_t checked = 0; checked < std::size(steps); ++checked)
    {
        SCOPED_TRACE(steps[checked].what);
        if (checked > 0)
        {
            TearDown();
            SetUp();
            if (!eng)
                return; // the display turned a window away
            ballSteps = 0;
            newFrame();
        }
        std::vector<uint8_t> picture;
        for (size_t i = 0; i <= checked; ++i)
        {
            steps[i].change();
            for (int f = 0; f < steps[i].frames; ++f)
                picture = newFrame();
        }
        EXPECT_EQ(Scene().LastMovingShadowCasters(), steps[checked].moving);
        EXPECT_EQ(Scene().LastShadowCasters(), casters + steps[checked].casters);
        if (steps[checked].drawn >= 0)
        {
            EXPECT_EQ(Scene().LastShadowCastersDrawn(), steps[checked].drawn);
        }

        const glm::vec3 boxAt = box().transform.Position(), pillarAt = pillar().transform.Position();
        const bool boxCasts = box().Get<engine::MeshRenderer>()->castShadows;
        TearDown();
        SetUp();
        if (!eng)
            return;
        box().transform.SetPosition(boxAt);
        pillar().transform.SetPosition(pillarAt);
        box().Get<engine::MeshRenderer>()->castShadows = boxCasts;
        --ballSteps; // the same place again
        EXPECT_TRUE(SamePicture(picture, newFrame()));
    }
}

// Past the shadow distance nothing is shadowed, also on a receiver that reaches across it (it alone pays
// for the test in each pixel); nearer than the distance the same receiver is shadowed.
TEST_F(SceneCulling, AReceiverReachingPastTheShadowDistanceIsShadowedOnlyNearerThanIt)
{
    const engine::Camera& camera = *engine::Camera::Main();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 at = camera.WorldToScreenPoint(engine::RenderShowcase::shadowedPoint);
    const float toShadow = glm::length(engine::RenderShowcase::shadowedPoint - eye);
    auto& quality = eng->GetSystem<engine::QualitySettings>();
    const auto pixel = [&](const std::vector<uint8_t>& rgba) {
        int w = 0, h = 0;
        std::vector<uint8_t> ignored;
        platform->Renderer().ReadFrame(ignored, w, h);
        const size_t i = (static_cast<size_t>(at.y) * static_cast<size_t>(w) + static_cast<size_t>(at.x)) * 4;
        return glm::ivec3(rgba[i], rgba[i + 1], rgba[i + 2]);
    };
    quality.shadows = engine::ShadowQuality::Disable;
    const glm::ivec3 unshadowed = pixel(Frame());
    quality.shadows = engine::ShadowQuality::HardOnly;
    struct Case
    {
        const char* what;
        float distance;
        bool dark;
    };
    const Case cases[] = {
        {"the shadowed point a little past the distance", toShadow - 0.3f, false},
        {"a little nearer than it", toShadow + 0.3f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        quality.shadowDistance = c.distance;
        const glm::ivec3 got = pixel(Frame());
        ASSERT_TRUE(Scene().LastFrameHadShadows());
        EXPECT_GT(Scene().LastLimitedReceivers(), 0) << "the ground reaches past the distance";
        const int darker = (unshadowed.x + unshadowed.y + unshadowed.z) - (got.x + got.y + got.z);
        if (c.dark)
            EXPECT_GT(darker, 60) << "the box's shadow";
        else
            EXPECT_LE(std::abs(darker), 3) << "as without shadows";
    }
}

// Up close the shadows come from the map's finer near part: the straight edge of a wall's shadow near the
// camera keeps to its line within a small part of a texel of the whole view's map, where the map alone
// steps along its texels. The same wall far off, outside the near part, still takes its shadow from the
// whole view's map, steps and all; both edges lie where the light puts them.
TEST_F(SceneCulling, ShadowEdgesNearTheCameraComeFromTheFinerPartOfTheMap)
{
    for (const char* name : {"Box", "Pillar", "Ball"})
        Object(name).SetActive(false);
    Object("Ground").transform.localScale = {6.0f, 1.0f, 6.0f}; // out to where the far wall stands
    const glm::vec3 light = glm::normalize(Object("Sun").transform.Forward());
    const engine::Camera& camera = *engine::Camera::Main();
    // A wall 3 high, turned across the light's texel grid, facing the camera: its top edge's shadow is a
    // straight line on the ground on the camera's side, along `along`, `away` from the wall.
    const glm::vec3 along = glm::normalize(glm::vec3(0.5f, 0.0f, 0.866f));
    const float height = 3.0f;
    struct Wall
    {
        const char* what;
        glm::vec3 at; // on the ground
        bool near;
    };
    const Wall walls[] = {{"near the camera", {-1.0f, 0.0f, 0.0f}, true},
                          {"far off", {-1.0f, 0.0f, 16.0f}, false}};
    for (const Wall& w : walls)
    {
        engine::SceneObject& o = AddCube(w.what, w.at + glm::vec3(0.0f, 0.5f * height, 0.0f));
        o.transform.localScale = {0.1f, height, 4.0f};
        o.transform.SetEulerAngles({0.0f, 30.0f, 0.0f}); // its length along `along`
    }
    std::vector<uint8_t> rgba;
    int width = 0, high = 0;
    engine::RunFrame(*eng);
    ASSERT_TRUE(platform->Renderer().ReadFrame(rgba, width, high));
    ASSERT_TRUE(Scene().LastFrameHadShadows());
    const float texel = Scene().LastShadowTexel();
    const auto brightness = [&](const glm::vec3& world) {
        const glm::vec3 at = camera.WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(at.x), 0, width - 1);
        const int y = std::clamp(static_cast<int>(at.y), 0, high - 1);
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return rgba[i] + rgba[i + 1] + rgba[i + 2];
    };
    for (const Wall& w : walls)
    {
        SCOPED_TRACE(w.what);
        const glm::vec3 top = w.at + glm::vec3(0.0f, height, 0.0f);
        const glm::vec3 edge = top + light * (height / -light.y); // the top edge's shadow on the ground
        glm::vec3 away = edge - w.at;
        away = glm::normalize(away - glm::dot(away, along) * along);
        // Across the edge at many places along it: where the ground turns from shadowed to lit.
        std::vector<glm::vec2> crossings; // along the edge, across it
        for (float t = -1.4f; t <= 1.4f; t += 0.02f)
        {
            const glm::vec3 p = edge + along * t;
            const int dark = brightness(p - away * 0.4f), lit = brightness(p + away * 0.4f);
            ASSERT_GT(lit - dark, 60) << "a shadow on the ground at " << t;
            float s = -0.3f;
            while (s < 0.3f && brightness(p + away * s) * 2 < dark + lit)
                s += 0.002f;
            crossings.emplace_back(t, s);
        }
        // The straight line through them, and how far they stray from it, in texels of the whole view.
        double st = 0, ss = 0, stt = 0, sts = 0;
        for (const glm::vec2& c : crossings)
        {
            st += c.x;
            ss += c.y;
            stt += c.x * c.x;
            sts += c.x * c.y;
        }
        const double n = static_cast<double>(crossings.size());
        const double slope = (n * sts - st * ss) / (n * stt - st * st);
        const double offset = (ss - slope * st) / n;
        double squares = 0;
        for (const glm::vec2& c : crossings)
            squares += std::pow(c.y - (offset + slope * c.x), 2.0);
        const double stray = std::sqrt(squares / n) / texel;
        EXPECT_LT(std::fabs(offset), texel) << "the edge where the light puts it";
        EXPECT_LT(std::fabs(slope), 0.05) << "along the wall";
        // Measured: the near edge strays 0.05 texels, the far one 0.18, as does the near one read from the
        // whole view's map alone.
        if (w.near)
            EXPECT_LT(stray, 0.1) << "a straight edge";
        else
            EXPECT_GT(stray, 0.12) << "the whole view's texels";
    }
}

// The near part follows the camera: kept while it holds the view near the camera (only what changed drawn
// again), drawn anew around it when the camera moves on. Either way the picture is the one a new window
// draws, its map drawn whole at once.
TEST_F(SceneCulling, TheNearPartFollowsTheCameraAndLooksAsANewMapWould)
{
    const auto camera = [&]() -> engine::Transform& { return engine::Camera::Main()->GetTransform(); };
    const auto wideGround = [&] { Object("Ground").transform.localScale = {6.0f, 1.0f, 6.0f}; };
    wideGround(); // the view near the camera takes shadows wherever it goes
    struct Step
    {
        const char* what;
        glm::vec3 cameraBy, boxBy;
        bool refitted;
    };
    const Step steps[] = {
        {"the camera a little aside: the near part holds it", {0.1f, 0.0f, 0.0f}, {}, false},
        {"and the box moves under it", {0.1f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.1f}, false},
        {"the camera on, past it: drawn anew", {0.0f, 0.0f, 10.0f}, {}, true},
        {"the box moves in the new one", {0.0f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.3f}, false},
        {"back home with the box: drawn anew", {-0.2f, 0.0f, -10.1f}, {-0.2f, 0.0f, -0.4f}, true},
    };
    Frame();
    EXPECT_TRUE(Scene().LastNearShadowsRefitted()) << "a first map is drawn whole";
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        camera().SetPosition(camera().Position() + step.cameraBy);
        Object("Box").transform.Translate(step.boxBy);
        const std::vector<uint8_t> picture = Frame();
        EXPECT_EQ(Scene().LastNearShadowsRefitted(), step.refitted);
        EXPECT_GT(Scene().LastNearReceivers() + Scene().LastSplitReceivers(), 0);

        const glm::vec3 cameraAt = camera().Position(), boxAt = Object("Box").transform.Position();
        TearDown();
        SetUp();
        if (!eng)
            return; // the display turned a window away
        wideGround();
        camera().SetPosition(cameraAt);
        Object("Box").transform.SetPosition(boxAt);
        EXPECT_TRUE(NearlySamePicture(picture, Frame(), 4));
        // The next step starts from this new window's map, drawn whole.
    }
}

// The quality decides how far a light's shadows go: "hard only" draws a soft light's shadows hard (one
// map read a pixel instead of nine filtered ones, the difference a software renderer feels most).
TEST_F(SceneCulling, ShadowsAreSoftOnlyWhereTheQualityAllowsIt)
{
    struct Case
    {
        engine::ShadowQuality quality;
        engine::LightShadows light;
        bool shadows, soft;
    };
    const Case cases[] = {
        {engine::ShadowQuality::All, engine::LightShadows::Soft, true, true},
        {engine::ShadowQuality::HardOnly, engine::LightShadows::Soft, true, false},
        {engine::ShadowQuality::All, engine::LightShadows::Hard, true, false},
        {engine::ShadowQuality::HardOnly, engine::LightShadows::Hard, true, false},
        {engine::ShadowQuality::Disable, engine::LightShadows::Soft, false, false},
    };
    engine::Light& sun = *Object("Sun").Get<engine::Light>();
    auto& quality = eng->GetSystem<engine::QualitySettings>();
    std::vector<uint8_t> softPicture, hardPicture;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.quality) * 10 + static_cast<int>(c.light));
        quality.shadows = c.quality;
        sun.shadows = c.light;
        const std::vector<uint8_t> picture = Frame();
        EXPECT_EQ(Scene().LastFrameHadShadows(), c.shadows);
        EXPECT_EQ(Scene().LastShadowsSoft(), c.soft);
        if (c.soft)
            softPicture = picture;
        else if (c.shadows)
        {
            if (!hardPicture.empty())
            {
                EXPECT_EQ(picture, hardPicture) << "hard shadows look the same whatever the light asked for";
            }
            hardPicture = picture;
        }
    }
    EXPECT_NE(softPicture, hardPicture);
}

} // namespace

// A receiver that no caster nearer to the light reaches is drawn without reading the map, and looks as it
// does when it takes no shadows at all; one under a caster still reads it.
TEST_F(SceneCulling, AReceiverNoCasterReachesSkipsTheMapAndLooksTheSame)
{
    Frame();
    const int shadowed = Scene().LastShadowedReceivers();
    ASSERT_GT(shadowed, 0);
    ASSERT_EQ(Scene().LastUnshadowedReceivers(), 0)
        << "every receiver of the showcase lies in some shadow's reach";
    // High over the scene, towards the light from everything, casting nothing itself.
    engine::SceneObject& high = AddCube("High", {-1.5f, 3.2f, 0.0f});
    high.transform.localScale = glm::vec3(0.5f);
    engine::MeshRenderer& r = *high.Get<engine::MeshRenderer>();
    r.castShadows = false;
    const int visible = (Frame(), Scene().LastVisibleItems());
    const std::vector<uint8_t> skipped = Frame();
    EXPECT_EQ(Scene().LastUnshadowedReceivers(), 1);
    EXPECT_EQ(Scene().LastShadowedReceivers(), shadowed);
    r.receiveShadows = false;
    EXPECT_TRUE(SamePicture(Frame(), skipped));
    EXPECT_EQ(Scene().LastVisibleItems(), visible);
    // Down on the ground in the box's shadow it reads the map again.
    r.receiveShadows = true;
    high.transform.SetPosition(engine::RenderShowcase::shadowedPoint + glm::vec3(0.0f, 0.25f, 0.0f));
    Frame();
    EXPECT_EQ(Scene().LastUnshadowedReceivers(), 0);
    EXPECT_EQ(Scene().LastShadowedReceivers(), shadowed + 1);
}
