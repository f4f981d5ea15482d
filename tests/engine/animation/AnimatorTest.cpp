/*
 * Drives an animator through a small controller frame by frame and reads back the child's pose,
 * the current state and its normalized time. The first frame after a state is played shows its
 * start time, so n frames advance it by n - 1 steps, and most frame counts here follow from that.
 * Some tests swap in another controller to reach layers, active flags or colours, while the last
 * one samples a single track without any engine.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimatorController;
using engine::AnimatorTransition;

namespace {

// Seconds per headless frame; times ten it is the distance "slide" moves the body in one step.
constexpr float frame = 1.0f / 60.0f;

// A mover with a child "Body": "slide" loops Body's x from 0 to 10 in 1 s, "pop" (0.5 s, once) scales
// Body to 2, "green" sets Body's y to 1; the flag "green" switches between "idle" and "green".
class AnimatorFixture : public ::testing::Test
{
protected:
    // The declaration order matters: the controller must be built before the animator is added, as
    // the animator takes it in its constructor.
    engine::HeadlessEngine headless;
    engine::SceneObject& mover = headless.ActiveScene().Create("Mover");
    engine::SceneObject& body = headless.ActiveScene().Create("Body", mover);
    std::shared_ptr<AnimatorController> controller = Build();
    engine::Animator& anim = mover.Add<engine::Animator>(controller);

    static std::shared_ptr<AnimatorController> Build()
    {
        auto slide = std::make_shared<AnimationClip>("slide", true);
        slide->Add("Body", AnimatedProperty::LocalPosition)
            .Key(0.0f, glm::vec3(0, 0, 0))
            .Key(1.0f, glm::vec3(10, 0, 0));
        // No loop argument is given, so this clip plays once. Its last key sets its length to 0.5
        // s.
        auto pop = std::make_shared<AnimationClip>("pop");
        pop->Add("Body", AnimatedProperty::LocalScale).Key(0.0f, glm::vec3(1)).Key(0.5f, glm::vec3(2));
        auto green = std::make_shared<AnimationClip>("green");
        green->Add("Body", AnimatedProperty::LocalPosition).Key(0.0f, glm::vec3(0, 1, 0));

        auto c = std::make_shared<AnimatorController>();
        c->AddFlag("green");
        // The first state added to the layer is the one the animator starts in. With a null clip
        // it writes nothing, so whatever pose came before stays.
        c->AddState(0, "idle", nullptr);
        c->AddState(0, "slide", slide);
        c->AddState(0, "pop", pop);
        c->AddState(0, "green", green);
        c->AddTransition(0, "idle", AnimatorTransition{.to = "green", .conditions = {{"green", true}}});
        c->AddTransition(0, "green", AnimatorTransition{.to = "idle", .conditions = {{"green", false}}});
        // The exit time is a fraction of the clip, not seconds: 1.0 means the end of "pop", 0.5 s
        // in. There is no condition, so time alone triggers it.
        c->AddTransition(0, "pop", AnimatorTransition{.to = "idle", .hasExitTime = true, .exitTime = 1.0f});
        return c;
    }
    float BodyX() const { return body.transform.localPosition.x; }
};

TEST_F(AnimatorFixture, PlainPlayGoesOnWhileTimedPlayRestarts)
{
    anim.Play("slide");
    headless.RunFrames(31); // shows its start in the first frame, then 30 steps
    EXPECT_NEAR(anim.GetNormalizedTime(0), 0.5f, 1e-4f);

    anim.Play("slide"); // already playing: goes on
    // The time is now 31/60 s, which puts x at about 5.17; a restart would have put it back at 0.
    headless.RunFrames(1);
    EXPECT_NEAR(BodyX(), 31 * frame * 10.0f, 1e-3f);

    // An explicit start time restarts the state even though it is already the current one, and the
    // next frame shows exactly that time before any step is added.
    anim.Play("slide", 0, 0.0f); // restart
    headless.RunFrames(1);
    EXPECT_FLOAT_EQ(anim.GetNormalizedTime(0), 0.0f);
    EXPECT_FLOAT_EQ(BodyX(), 0.0f);
    headless.RunFrames(1);
    EXPECT_NEAR(BodyX(), frame * 10.0f, 1e-4f);
}

TEST_F(AnimatorFixture, NegativeStartTimesOffsetALoopAndHoldAOneShotAtItsStart)
{
    // Start times are fractions of the clip. In a loop a negative one wraps for sampling: -0.125
    // reads the clip at 0.875, so x is 8.75. The reported normalized time stays unwrapped at
    // -0.125.
    struct Case
    {
        const char* what;
        float start;
        float wantX;
    };
    const Case cases[] = {
        {"first mover", 0.0f, 0.0f},
        {"second of four", -0.125f, 8.75f},
        {"third of four", -0.25f, 7.5f},
        {"fourth of four", -0.375f, 6.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        anim.Play("slide", 0, c.start);
        headless.RunFrames(1);
        EXPECT_NEAR(BodyX(), c.wantX, 1e-4f);
        EXPECT_FLOAT_EQ(anim.GetNormalizedTime(0), c.start);
    }

    anim.Play("pop", 0, -0.5f); // 0.25 s before its start: holds scale 1
    // 15 frames are 14 steps, so the clip time is -0.25 + 14/60, about -0.017 s, still just before
    // the start.
    headless.RunFrames(15);
    EXPECT_FLOAT_EQ(body.transform.localScale.x, 1.0f);
    // Now 30 steps have passed since Play: -0.25 + 0.5 = 0.25 s, half of the clip, so the scale is
    // 1.5.
    headless.RunFrames(16); // 0.25 s past its start: halfway to 2
    EXPECT_NEAR(body.transform.localScale.x, 1.5f, 1e-3f);
}

TEST_F(AnimatorFixture, BoolFlagSwitchesStatesBothWays)
{
    // A flag that was never set reads as false, so the animator stays in its first state.
    headless.RunFrames(2);
    EXPECT_TRUE(anim.IsInState(0, "idle"));

    anim.SetBool("green", true);
    headless.RunFrames(1);
    EXPECT_TRUE(anim.IsInState(0, "green"));
    EXPECT_FLOAT_EQ(body.transform.localPosition.y, 1.0f) << "the new state shows in the frame it is entered";

    // The way back has its own condition, the flag being false, so the state holds for as long as
    // the flag is set.
    headless.RunFrames(10);
    EXPECT_TRUE(anim.IsInState(0, "green")) << "the flag still holds: no switch back";
    anim.SetBool("green", false);
    headless.RunFrames(1);
    EXPECT_TRUE(anim.IsInState(0, "idle"));
    EXPECT_FALSE(anim.GetBool("green"));
}

TEST_F(AnimatorFixture, OneShotStateEndsOnceThenLeavesByItsExitTime)
{
    // Each entry joins state and layer, as in "pop@0", so one comparison checks both arguments and
    // the number of calls.
    std::vector<std::string> ended;
    anim.onStateEnd.AddListener(
        [&](const std::string& state, int layer) { ended.push_back(state + "@" + std::to_string(layer)); });
    anim.Play("pop");
    // 29 steps are 0.483 s, just short of the clip's 0.5 s.
    headless.RunFrames(30); // 29 steps: not yet at 0.5 s
    EXPECT_TRUE(anim.IsInState(0, "pop"));
    EXPECT_TRUE(ended.empty());

    // The 30th step lands on 0.5 s; the second frame leaves room for rounding in the summed steps.
    // The final pose must be written before the switch, because "idle" has no clip that could
    // write it later.
    headless.RunFrames(2); // reaches its end: its last pose shows as it leaves
    EXPECT_FLOAT_EQ(body.transform.localScale.x, 2.0f);
    EXPECT_EQ(ended, std::vector<std::string>{"pop@0"});
    EXPECT_TRUE(anim.IsInState(0, "idle"));
    headless.RunFrames(60);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_FLOAT_EQ(body.transform.localScale.x, 2.0f) << "an empty state leaves the pose alone";
}

TEST_F(AnimatorFixture, LaterLayerOverridesAndKeepsItsOwnTime)
{
    // Both keys hold the same value; the second is there to make the clip 2 s long, so that the
    // two layers have different normalized times.
    auto up = std::make_shared<AnimationClip>("up", true);
    up->Add("Body", AnimatedProperty::LocalPosition)
        .Key(0.0f, glm::vec3(0, 5, 0))
        .Key(2.0f, glm::vec3(0, 5, 0));
    // The layer is added to a copy, so the fixture's own controller keeps its single layer. The
    // clips stay shared between the two.
    auto c = std::make_shared<AnimatorController>(*controller);
    c->AddState(1, "up", up);
    anim.SetController(c);
    // Only layer 0 needs a Play: layer 1 starts by itself in "up", its first state.
    anim.Play("slide");
    headless.RunFrames(31);
    EXPECT_FLOAT_EQ(body.transform.localPosition.y, 5.0f);
    EXPECT_FLOAT_EQ(BodyX(), 0.0f) << "layer 1 wrote the whole position after layer 0";
    EXPECT_NEAR(anim.GetNormalizedTime(0), 0.5f, 1e-4f);
    // The same 0.5 s is half of the 1 s "slide" but a quarter of the 2 s "up".
    EXPECT_NEAR(anim.GetNormalizedTime(1), 0.25f, 1e-4f);
}

TEST_F(AnimatorFixture, ActiveTrackStepsAndReachesAnInactiveChild)
{
    auto blink = std::make_shared<AnimationClip>("blink", true);
    // The key at 1.0 repeats the value to stretch the loop to 1 s. Without it the clip would end
    // at 0.5 s, just where the body comes back on.
    blink->Add("Body", AnimatedProperty::Active).Key(0.0f, false).Key(0.5f, true).Key(1.0f, true);
    anim.SetController(AnimatorController::Single("blink", blink));
    // 29 steps reach 0.483 s, before the key at 0.5 s; one more frame lands on it. The animator
    // sits on the active parent, so it keeps running and can turn the child on again.
    headless.RunFrames(30);
    EXPECT_FALSE(body.ActiveSelf());
    headless.RunFrames(1);
    EXPECT_TRUE(body.ActiveSelf());
    headless.RunFrames(40); // wrapped round: 0.15 s into the second run
    EXPECT_FALSE(body.ActiveSelf());
}

TEST_F(AnimatorFixture, UnscaledAnimatorRunsThroughAPause)
{
    // Both animators share one controller but keep their own state and time, and each finds the
    // "Body" below its own object.
    engine::SceneObject& other = headless.ActiveScene().Create("Ui");
    engine::SceneObject& otherBody = headless.ActiveScene().Create("Body", other);
    auto& ui = other.Add<engine::Animator>(controller);
    ui.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // Scaled time stands still from here on, so "slide" stays at its start, while the unscaled
    // animator advances 30 steps to x = 5.
    headless.GetEngine().time.timeScale = 0.0f;
    anim.Play("slide");
    ui.Play("slide");
    headless.RunFrames(31);
    EXPECT_FLOAT_EQ(BodyX(), 0.0f);
    EXPECT_NEAR(otherBody.transform.localPosition.x, 5.0f, 1e-3f);
}

TEST_F(AnimatorFixture, EnablingAgainStartsFromTheDefaultState)
{
    anim.Play("slide");
    headless.RunFrames(10);
    mover.SetActive(false);
    headless.RunFrames(10);
    EXPECT_TRUE(anim.IsInState(0, "slide")) << "a hidden animator stands still";
    // No frame runs between this call and the check, so the reset happens during enabling itself,
    // not in the next update.
    mover.SetActive(true);
    EXPECT_TRUE(anim.IsInState(0, "idle"));

    // With this set, a disable and enable of the component leaves the current state in place.
    anim.keepStateOnDisable = true;
    anim.Play("slide");
    anim.SetEnabled(false);
    anim.SetEnabled(true);
    EXPECT_TRUE(anim.IsInState(0, "slide"));
}

TEST_F(AnimatorFixture, UnknownStateWarnsAndChangesNothing)
{
    // Must exist before the calls below, as it counts what is logged during its lifetime.
    engine::LogCapture log;
    anim.Play("slide");
    anim.Play("drfit");
    anim.Play("drfit", 0, 0.0f);
    // The state name is known but layer 3 does not exist. This makes the third warning: two name
    // "drfit", and all three name the object "Mover".
    anim.Play("slide", 3, 0.0f);
    EXPECT_TRUE(anim.IsInState(0, "slide"));
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "drfit"), 2);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "Mover"), 3);
}

TEST_F(AnimatorFixture, DestroyedAnimatorLeavesTheSystem)
{
    engine::AnimationSystem& system = headless.GetEngine().GetSystem<engine::AnimationSystem>();
    EXPECT_EQ(system.AnimatorCount(), 1);
    // Destruction is carried out at the end of a frame, so frames must run before the count can
    // drop. The fixture's references to the mover and its animator must not be used after that.
    engine::Destroy(mover);
    headless.RunFrames(2);
    EXPECT_EQ(system.AnimatorCount(), 0);
}

TEST_F(AnimatorFixture, ColourTracksReachImagesGroupsAndOnlyTheirOwnMaterial)
{
    // Two renderers start with the same material, so a colour written straight into it would show
    // on the twin as well.
    auto shared = std::make_shared<engine::Material>("Glow");
    body.Add<engine::MeshRenderer>(nullptr, shared);
    engine::SceneObject& twin = headless.ActiveScene().Create("Twin");
    twin.Add<engine::MeshRenderer>(nullptr, shared);
    engine::SceneObject& bar = headless.ActiveScene().Create("Bar", mover);
    auto& image = bar.Add<engine::Image>();
    auto& group = bar.Add<engine::CanvasGroup>();

    auto glow = std::make_shared<AnimationClip>("glow");
    glow->AddMaterialColor("Body", "_EmissionColor")
        .Key(0.0f, engine::Color::Black())
        .Key(1.0f, engine::Color(0.5f, 0.5f, 0.5f));
    glow->Add("Bar", AnimatedProperty::GraphicColor)
        .Key(0.0f, engine::Color(1, 0, 0))
        .Key(1.0f, engine::Color(0, 0, 1));
    glow->Add("Bar", AnimatedProperty::CanvasGroupAlpha).Key(0.0f, 1.0f).Key(1.0f, 0.0f);
    anim.SetController(AnimatorController::Single("glow", glow));
    // 30 steps are 0.5 s of a 1 s clip, so every track is halfway: emission 0.25, red and blue 0.5
    // each, alpha 0.5.
    headless.RunFrames(31);

    EXPECT_NEAR(body.Get<engine::MeshRenderer>()->material()->GetColor("_EmissionColor").r, 0.25f, 1e-4f);
    EXPECT_EQ(twin.Get<engine::MeshRenderer>()->material()->GetColor("_EmissionColor"),
              engine::Color::Black())
        << "the animated renderer got its own copy";
    EXPECT_NE(body.Get<engine::MeshRenderer>()->material(), shared);
    EXPECT_NEAR(image.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(image.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);

    // Holding a reference keeps this material alive, so a replacement could not reuse its address
    // and pass for the same one.
    const std::shared_ptr<engine::Material> copy = body.Get<engine::MeshRenderer>()->material();
    headless.RunFrames(5);
    EXPECT_EQ(body.Get<engine::MeshRenderer>()->material(), copy) << "copied once, not every frame";
}

TEST(AnimationTrack, InterpolatesBetweenKeysAndHoldsOutside)
{
    struct Case
    {
        const char* what;
        engine::Interpolation mode;
        float time;
        float want;
    };
    // The keys are 2 at 1 s and 6 at 2 s. Smooth at 1.25 s has t = 0.25, and 3t² - 2t³ = 0.15625,
    // which gives 2.625 where linear would give 3.
    const Case cases[] = {
        {"before the first key", engine::Interpolation::Linear, -1.0f, 2.0f},
        {"linear midpoint", engine::Interpolation::Linear, 1.5f, 4.0f},
        {"after the last key", engine::Interpolation::Linear, 9.0f, 6.0f},
        {"step holds the earlier key", engine::Interpolation::Step, 1.9f, 2.0f},
        {"step takes a key at its time", engine::Interpolation::Step, 2.0f, 6.0f},
        {"smooth eases in", engine::Interpolation::Smooth, 1.25f, 2.0f + 4.0f * 0.15625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::AnimationTrack t("", AnimatedProperty::LocalPosition);
        // The later key goes in first, so sampling is right only if the track orders its keys by
        // time. A plain number is read back from x.
        t.Key(2.0f, 6.0f).Key(1.0f, 2.0f).SetInterpolation(c.mode); // keys given out of order
        EXPECT_FLOAT_EQ(t.Sample(c.time).x, c.want);
    }
}

} // namespace
