// The scene pass draws only what the camera can see, the shadow pass only what can throw a shadow into
// the view, and a shadow map drawn from the same casters in the same places is used again; none of it
// may change the picture. Runs in a hidden window (test.sh starts Xvfb).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Frame.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/RenderShowcase.h"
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
