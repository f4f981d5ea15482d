/*
 * Checks how strongly a volume acts at a point and how several volumes combine into one motion
 * blur setting. The first test moves a point around a single box and then turns, scales and
 * switches off that box. The second clears the scene for each case, builds its volumes through the
 * fixture's helpers, and asks for the blur at a camera position. Volumes are blended from low to
 * high priority, each by its weight at the camera, so the last one applied has the strongest say.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/headless/HeadlessEngine.h"
#include "engine/render/PostProcessVolume.h"

using engine::MotionBlurSettings;
using engine::PostProcessVolume;

namespace {

class Volumes : public ::testing::Test
{
public: // the cases build through a reference to the fixture
    engine::HeadlessEngine headless;

    // A box volume: 2 units wide around `position`, fading over 2 units outside.
    PostProcessVolume& Box(glm::vec3 position, float priority, float blendDistance = 2.0f)
    {
        engine::SceneObject& obj = headless.ActiveScene().Create("Box");
        // The object has no parent, so its local position is also its place in the world.
        obj.transform.localPosition = position;
        PostProcessVolume& v = obj.Add<PostProcessVolume>();
        v.isGlobal = false;
        // Full size, not half: the faces lie 1 unit from the middle, and with the default blend
        // distance the weight reaches zero 3 units out.
        v.size = glm::vec3(2.0f);
        v.blendDistance = blendDistance;
        v.priority = priority;
        return v;
    }
    PostProcessVolume& Global(float priority)
    {
        PostProcessVolume& v = headless.ActiveScene().Create("Global").Add<PostProcessVolume>();
        v.priority = priority;
        return v;
    }
    // The settings the developer tools' volume sets: on, half the frame, the default taps.
    static void Blur(PostProcessVolume& v, float shutterAngle = 180.0f)
    {
        // Override sets the value and also marks it as counting; assigning `value` alone would
        // leave the setting out of the blend.
        v.motionBlur.enabled.Override(true);
        v.motionBlur.shutterAngle.Override(shutterAngle);
        // 0 asks for the default number of taps, which the cases below show to be 16.
        v.motionBlur.sampleCount.Override(0);
    }
};

TEST_F(Volumes, BoxWeightIsOneInsideAndFallsToZeroAtTheBlendDistance)
{
    PostProcessVolume& box = Box({10, 0, 0}, 0.0f);
    struct Case
    {
        const char* what;
        glm::vec3 point;
        float want;
    };
    // Outside the box the weight is 1 - distance / blendDistance, held at 0. At x = 11.5 the face
    // is 0.5 away: 1 - 0.5 / 2 = 0.75. Off an edge the distance is the straight line to it: 1 unit
    // out on both axes gives 1.414, so a weight of about 0.29.
    const Case cases[] = {
        {"at the middle", {10, 0, 0}, 1.0f},
        {"on a face", {11, 0, 0}, 1.0f},
        {"a quarter of the way out", {11.5f, 0, 0}, 0.75f},
        {"half-way out, beside the box", {10, -2, 0.5f}, 0.5f},
        {"off a corner: distance to the corner counts", {12, 12, 0}, 0.0f},
        {"off an edge, 1.414 away", {12, 2, 0}, 1.0f - std::sqrt(2.0f) / 2.0f},
        {"at the blend distance", {13, 0, 0}, 0.0f},
        {"far away", {-40, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(box.WeightAt(c.point), c.want, 1e-5f);
    }

    // The box turns and scales with its object: scaled 3 along x and turned a quarter about y, it
    // reaches 3 along z and 1 along x.
    box.Object().transform.localScale = {3, 1, 1};
    box.Object().transform.SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(box.WeightAt({10, 0, 2.9f}), 1.0f, 1e-5f);
    // One world unit beyond the end at z = 3. The fade is measured in world units: measured in the
    // box's own space, the scale of 3 would shrink the distance to a third and give 0.83.
    EXPECT_NEAR(box.WeightAt({10, 0, 4.0f}), 0.5f, 1e-5f);
    EXPECT_NEAR(box.WeightAt({12, 0, 0}), 0.5f, 1e-5f);

    // Its own weight scales all of it; switched off, it has none.
    box.weight = 0.5f;
    EXPECT_NEAR(box.WeightAt({12, 0, 0}), 0.25f, 1e-5f);
    // A distance of zero must not reach the division by blendDistance; the weight becomes a plain
    // step at the surface.
    box.blendDistance = 0.0f;
    EXPECT_EQ(box.WeightAt({10, 0, 2.9f}), 0.5f) << "no blend distance: inside only";
    EXPECT_EQ(box.WeightAt({10, 0, 3.1f}), 0.0f);
    box.SetEnabled(false);
    EXPECT_EQ(box.WeightAt({10, 0, 0}), 0.0f);
    // Enabled again first, so that the inactive object alone accounts for the next zero.
    box.SetEnabled(true);
    box.Object().SetActive(false);
    EXPECT_EQ(box.WeightAt({10, 0, 0}), 0.0f);

    PostProcessVolume& global = Global(0.0f);
    global.weight = 0.8f;
    EXPECT_FLOAT_EQ(global.WeightAt({1000, -5, 3}), 0.8f) << "a global volume ignores its box";
}

TEST_F(Volumes, MotionBlurBlendsByWeightAndPriority)
{
    struct Case
    {
        const char* what;
        std::function<void(Volumes&)> build;
        glm::vec3 camera;
        float amount, shutterAngle;
        int samples;
    };
    // The first case shows what is returned with nothing set: amount 0, with shutter 270 and 16
    // taps. Later cases that expect 270 therefore show that no volume set the shutter.
    const Case cases[] = {
        {"no volume: no blur", [](Volumes&) {}, {0, 0, 0}, 0.0f, 270.0f, 16},
        {"global at 180, 0 taps: the default 16",
         [](Volumes& t) { Blur(t.Global(100)); },
         {5, 5, 5},
         1.0f,
         180.0f,
         16},
        {"values not set do not count",
         [](Volumes& t) {
             PostProcessVolume& v = t.Global(0);
             v.motionBlur.enabled.Override(true);
             v.motionBlur.shutterAngle.value = 90.0f; // not overriding
         },
         {0, 0, 0},
         1.0f,
         270.0f,
         16},
        {"inside a box",
         [](Volumes& t) {
             Blur(t.Box({0, 0, 0}, 0));
         },
         {0.5f, 0, 0},
         1.0f,
         180.0f,
         16},
        {"outside a box, beyond its blend",
         [](Volumes& t) {
             Blur(t.Box({0, 0, 0}, 0));
         },
         {4, 0, 0},
         0.0f,
         270.0f,
         16},
        {"half-way out of a box: the blur fades in with its own shutter",
         [](Volumes& t) {
             // The camera is 1 unit outside, so the weight is 0.5. Only the amount is halved; with
             // no blur beneath it the shutter stays 180 and is not mixed with the default, which
             // would give 225.
             Blur(t.Box({0, 0, 0}, 0));
         },
         {2, 0, 0},
         0.5f,
         180.0f,
         16},
        {"a box over a global: inside, the box's shutter",
         [](Volumes& t) {
             Blur(t.Global(100));
             Blur(t.Box({0, 0, 0}, 200), 90.0f);
         },
         {0, 0, 0},
         1.0f,
         90.0f,
         16},
        {"half-way out of it: half-way between",
         [](Volumes& t) {
             Blur(t.Global(100));
             // Both volumes switch the blur on, so the amount stays 1, while the shutter goes
             // half-way from 180 to 90: 135.
             Blur(t.Box({0, 0, 0}, 200), 90.0f);
         },
         {-2, 0, 0},
         1.0f,
         135.0f,
         16},
        {"a box below the global's priority changes nothing",
         [](Volumes& t) {
             Blur(t.Global(100));
             // Applied first because of its lower priority, then covered completely by the global
             // one at weight 1.
             Blur(t.Box({0, 0, 0}, 50), 90.0f);
         },
         {0, 0, 0},
         1.0f,
         180.0f,
         16},
        {"a box that switches the blur off",
         [](Volumes& t) {
             Blur(t.Global(100));
             // At z = 3 the camera is 2 units outside with a fade of 4, so the weight is 0.5 and
             // the amount drops from 1 to 0.5. The shutter is not overridden here and stays 180.
             t.Box({0, 0, 0}, 200, 4.0f).motionBlur.enabled.Override(false);
         },
         {0, 0, 3},
         0.5f,
         180.0f,
         16},
        {"equal priority: the first in scene order has the last word",
         [](Volumes& t) {
             Blur(t.Global(5), 60.0f);
             // With equal priorities the later object is applied first, so its 300 is then
             // replaced by the 60 of the earlier one.
             Blur(t.Global(5), 300.0f);
         },
         {0, 0, 0},
         1.0f,
         60.0f,
         16},
        {"taps blend too",
         [](Volumes& t) {
             Blur(t.Global(0));
             // The global's 0 is turned into 16 before blending: half-way from 16 to 8 is 12,
             // while blending the raw 0 would give 4. The box leaves `enabled` unset, yet its taps
             // still count.
             t.Box({0, 0, 0}, 1).motionBlur.sampleCount.Override(8);
         },
         {0, 2, 0},
         1.0f,
         180.0f,
         12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (PostProcessVolume* v : headless.ActiveScene().FindObjectsOfType<PostProcessVolume>())
            headless.ActiveScene().Destroy(v->Object());
        // The fixture's engine lives through the whole table, and MotionBlurAt is given just a
        // position, so the previous case's volumes must be gone before the next ones are built.
        headless.ActiveScene().FlushDestroyed();
        c.build(*this);
        const MotionBlurSettings s = PostProcessVolume::MotionBlurAt(c.camera);
        EXPECT_NEAR(s.amount, c.amount, 1e-5f);
        EXPECT_NEAR(s.shutterAngle, c.shutterAngle, 1e-3f);
        EXPECT_EQ(s.sampleCount, c.samples);
        EXPECT_EQ(s.Active(), c.amount > 0.0f);
        // The shutter as a fraction of the frame, scaled by the amount: 0.5 * 180 / 360 = 0.25.
        EXPECT_NEAR(s.Shutter(), c.amount * c.shutterAngle / 360.0f, 1e-5f);
    }
}

} // namespace
