/*
 * Checks which camera a scene yields as its main one, and that the camera's conversions between
 * world and screen agree with one another. The first test runs a table of scene builders, with a
 * new engine for each, and compares the name of the chosen camera's object. The projection tests
 * use a fixture holding one engine and one camera: they vary the screen and aspect, then send
 * pixels out as rays and bring them back through the camera's own methods and through its
 * matrices.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/headless/HeadlessEngine.h"
#include "engine/render/Camera.h"

using engine::Camera;
using engine::SceneObject;

namespace {

Camera& MakeCamera(engine::Scene& scene, const std::string& name, const std::string& tag)
{
    SceneObject& o = scene.Create(name);
    o.tag = tag;
    return o.Add<Camera>();
}

struct MainCase
{
    const char* what;
    std::function<void(engine::Scene&)> build;
    std::string want; // name of the main camera's object; empty: none
};

} // namespace

TEST(CameraMain, PicksTheFirstEnabledCameraTaggedMainCamera)
{
    const MainCase cases[] = {
        {"no camera", [](engine::Scene&) {}, ""},
        {"untagged only", [](engine::Scene& s) { MakeCamera(s, "a", "Untagged"); }, ""},
        {"tagged one after an untagged one",
         [](engine::Scene& s) {
             MakeCamera(s, "a", "Untagged");
             MakeCamera(s, "b", "MainCamera");
         },
         "b"},
        {"the first of two tagged",
         [](engine::Scene& s) {
             MakeCamera(s, "a", "MainCamera");
             MakeCamera(s, "b", "MainCamera");
         },
         "a"},
        {"a disabled camera is skipped",
         [](engine::Scene& s) {
             MakeCamera(s, "a", "MainCamera").SetEnabled(false);
             MakeCamera(s, "b", "MainCamera");
         },
         "b"},
        {"a camera on an inactive object is skipped",
         [](engine::Scene& s) {
             MakeCamera(s, "a", "MainCamera").Object().SetActive(false);
             MakeCamera(s, "b", "MainCamera");
         },
         "b"},
        {"scene order, not creation order",
         [](engine::Scene& s) {
             SceneObject& holder = s.Create("holder");
             Camera& late = MakeCamera(s, "late", "MainCamera");
             // Parenting changes the walk: the objects were created as holder, late, nested, but a
             // child is visited right after its parent, so the scene order is holder, nested,
             // late.
             MakeCamera(s, "nested", "MainCamera").Object().transform.SetParent(&holder.transform);
             (void)late;
         },
         "nested"},
    };
    for (const MainCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Main() is given no scene, so an engine must be alive before the call; a new one per case
        // also keeps earlier cameras out.
        engine::HeadlessEngine headless;
        c.build(headless.ActiveScene());
        Camera* main = Camera::Main();
        // A null camera becomes the empty string, so "none expected" and "none found" compare
        // equal without dereferencing null.
        EXPECT_EQ(main ? main->Object().name : std::string(), c.want);
    }
}

class CameraProjection : public ::testing::Test
{
protected:
    // Must stay declared above `camera`: members are initialised in this order, and MakeCamera
    // needs the scene.
    engine::HeadlessEngine headless;
    Camera& camera = MakeCamera(headless.ActiveScene(), "cam", "MainCamera");
};

TEST_F(CameraProjection, AspectFollowsTheScreenUnlessSet)
{
    EXPECT_FLOAT_EQ(camera.Aspect(), 720.0f / 1280.0f);
    headless.GetEngine().screen = {1920, 1080, 160.0f};
    EXPECT_FLOAT_EQ(camera.Aspect(), 1920.0f / 1080.0f);
    camera.SetAspect(0.5f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5f);
    camera.ResetAspect();
    // Resetting returns to the screen as it is now, 1920 x 1080, not to the 720 x 1280 of the
    // start.
    EXPECT_FLOAT_EQ(camera.Aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraProjection, ScreenPointsRaysAndMatricesAgree)
{
    engine::Transform& t = camera.GetTransform();
    t.SetPosition({3, 4, -10});
    t.SetEulerAngles({20, 35, 0});
    camera.fieldOfView = 50.0f;

    // Straight ahead lands in the screen's middle, at its distance.
    const glm::vec3 ahead = t.Position() + t.Forward() * 25.0f;
    const glm::vec3 mid = camera.WorldToScreenPoint(ahead);
    EXPECT_NEAR(mid.x, 360.0f, 1e-2f);
    EXPECT_NEAR(mid.y, 640.0f, 1e-2f);
    EXPECT_NEAR(mid.z, 25.0f, 1e-3f);

    // The top edge of the view is half the field of view above forward.
    const glm::vec3 upEdge = camera.ScreenPointToRay({360, 1280}).direction;
    // The angle from acos has no sign, so the next check is needed to tell the top edge from the
    // bottom one.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(upEdge, t.Forward()))), 25.0f, 1e-2f);
    EXPECT_GT(glm::dot(upEdge, t.Up()), 0.0f);

    const glm::mat4 clipFromWorld = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    for (glm::vec2 px : {glm::vec2(0, 0), glm::vec2(700, 30), glm::vec2(100, 1200), glm::vec2(360, 640)})
    {
        SCOPED_TRACE(px.x * 10000 + px.y);
        const Camera::Ray ray = camera.ScreenPointToRay(px);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 p = ray.GetPoint(40.0f);
        const glm::vec3 back = camera.WorldToScreenPoint(p);
        EXPECT_NEAR(back.x, px.x, 1e-2f);
        EXPECT_NEAR(back.y, px.y, 1e-2f);
        EXPECT_GT(back.z, 0.0f);
        // The z from WorldToScreenPoint goes back in with the pixel; without it the pixel would
        // name a whole ray, not one point.
        const glm::vec3 again = camera.ScreenToWorldPoint(back);
        EXPECT_NEAR(glm::length(again - p), 0.0f, 1e-3f);
        // What the GL renderer computes from the matrices lands on the same pixel.
        const glm::vec4 clip = clipFromWorld * glm::vec4(p, 1.0f);
        // Checked before dividing: a point behind the camera has a negative w, and the division
        // could still put it on a valid pixel.
        EXPECT_GT(clip.w, 0.0f);
        // Maps -1..1 to pixels: 0 becomes 360, the middle of a screen 720 wide.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * 720.0f, px.x, 1e-2f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * 1280.0f, px.y, 1e-2f);
        const float ndcZ = clip.z / clip.w;
        EXPECT_GT(ndcZ, -1.0f);
        EXPECT_LT(ndcZ, 1.0f);
    }
    // Behind the camera is behind it.
    EXPECT_LT(camera.WorldToScreenPoint(t.Position() - t.Forward()).z, 0.0f);
}
