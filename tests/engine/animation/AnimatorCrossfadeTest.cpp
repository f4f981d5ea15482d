/*
 * Samples a half-second blend between two looping states in its first frame, at its midpoint and
 * after its end, and then cuts one short with a direct Play. The fixture builds one controller
 * whose two clips write the same six properties with different values, so each result can be read
 * back from the body, the bar or the lamp. Tests begin with StartFade and then count frames at 60
 * per second, which fixes how far each clip has run.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimatorController;
using engine::AnimatorTransition;

namespace {

// A figure whose "walk" (x 0 to 10 per s, turned to 350°, red bar, lamp on) fades in half a second
// into "run" (y 0 to 10 per s, turned to 10°, three times the size, blue bar faded out, lamp off) once
// the flag "run" is set. Both clips loop over 1 s.
class CrossfadeFixture : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared: the engine first, then the objects,
    // then the components that sit on them. The animator comes last, when the children its clips
    // name already exist.
    engine::HeadlessEngine headless;
    engine::SceneObject& figure = headless.ActiveScene().Create("Figure");
    engine::SceneObject& body = headless.ActiveScene().Create("Body", figure);
    engine::SceneObject& bar = headless.ActiveScene().Create("Bar", figure);
    engine::SceneObject& lamp = headless.ActiveScene().Create("Lamp", figure);
    engine::Image& image = bar.Add<engine::Image>();
    engine::CanvasGroup& group = bar.Add<engine::CanvasGroup>();
    engine::Animator& anim = figure.Add<engine::Animator>(Build());

    // Static because it runs while the fixture's members are still being initialised, so it must
    // not depend on them.
    static std::shared_ptr<AnimatorController> Build()
    {
        auto walk = std::make_shared<AnimationClip>("walk", true);
        walk->Add("Body", AnimatedProperty::LocalPosition)
            .Key(0.0f, glm::vec3(0))
            .Key(1.0f, glm::vec3(10, 0, 0));
        // A track with a single key holds that value at every time, so only the positions move and
        // the other blends depend on the fade weight alone.
        walk->Add("Body", AnimatedProperty::LocalRotation).Key(0.0f, glm::vec3(0, 350, 0));
        walk->Add("Body", AnimatedProperty::LocalScale).Key(0.0f, glm::vec3(1));
        walk->Add("Bar", AnimatedProperty::GraphicColor).Key(0.0f, engine::Color(1, 0, 0));
        walk->Add("Bar", AnimatedProperty::CanvasGroupAlpha).Key(0.0f, 1.0f);
        walk->Add("Lamp", AnimatedProperty::Active).Key(0.0f, true);
        auto run = std::make_shared<AnimationClip>("run", true);
        run->Add("Body", AnimatedProperty::LocalPosition)
            .Key(0.0f, glm::vec3(0))
            .Key(1.0f, glm::vec3(0, 10, 0));
        run->Add("Body", AnimatedProperty::LocalRotation).Key(0.0f, glm::vec3(0, 10, 0));
        run->Add("Body", AnimatedProperty::LocalScale).Key(0.0f, glm::vec3(3));
        run->Add("Bar", AnimatedProperty::GraphicColor).Key(0.0f, engine::Color(0, 0, 1));
        run->Add("Bar", AnimatedProperty::CanvasGroupAlpha).Key(0.0f, 0.0f);
        run->Add("Lamp", AnimatedProperty::Active).Key(0.0f, false);

        auto c = std::make_shared<AnimatorController>();
        c->AddFlag("run");
        c->AddState(0, "walk", walk);
        c->AddState(0, "run", run);
        // The flag is the only condition, so the fade can begin at any point of the walk loop. Its
        // 0.5 s span 30 frames.
        c->AddTransition(0, "walk",
                         AnimatorTransition{.to = "run", .conditions = {{"run", true}}, .duration = 0.5f});
        return c;
    }

    // Walk for 12 frames after its first, then switch: the fade starts with walk 13 frames in.
    void StartFade()
    {
        // The first frame shows time 0, so 13 frames bring walk to 12/60 s. The frame after the
        // flag is set takes it to 13/60 s and enters run with no weight yet.
        headless.RunFrames(13);
        anim.SetBool("run", true);
        headless.RunFrames(1);
    }
    // Angle in degrees between the body's rotation and a turn about y. The dot product of two unit
    // quaternions is the cosine of half the angle; fabs treats q and -q as the same rotation, and
    // min stops a rounded value just above 1 from turning acos into NaN.
    float TurnFrom(float yDegrees) const
    {
        const glm::quat expected = engine::Transform::Euler(glm::vec3(0, yDegrees, 0));
        return glm::degrees(
            2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(body.transform.localRotation, expected)))));
    }
};

TEST_F(CrossfadeFixture, HalfWayBothStatesRunAndTheirValuesBlend)
{
    StartFade();
    EXPECT_TRUE(anim.IsInTransition(0));
    // The layer already reports the state it is fading into, although run adds nothing to the pose
    // yet.
    EXPECT_TRUE(anim.IsInState(0, "run"));
    EXPECT_FALSE(lamp.ActiveSelf()) << "the active flag switches at once";
    EXPECT_NEAR(body.transform.localPosition.x, 10.0f * 13 / 60, 1e-4f)
        << "the fade starts from the old pose";

    headless.RunFrames(15); // a quarter second: walk 28 frames in, run 15
    EXPECT_TRUE(anim.IsInTransition(0));
    // 15 of the fade's 30 frames give both states the weight 0.5: x is half of 4.667, about 2.333,
    // and y is half of 2.5, so 1.25.
    EXPECT_NEAR(body.transform.localPosition.x, 0.5f * 10.0f * 28 / 60, 1e-4f) << "walk went on";
    EXPECT_NEAR(body.transform.localPosition.y, 0.5f * 10.0f * 15 / 60, 1e-4f) << "run went on";
    EXPECT_LT(TurnFrom(0.0f), 0.01f) << "350° to 10° turns through 0°, the short way";
    EXPECT_NEAR(body.transform.localScale.x, 2.0f, 1e-4f);
    EXPECT_NEAR(image.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(image.color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    EXPECT_FALSE(lamp.ActiveSelf());
}

TEST_F(CrossfadeFixture, AtTheEndTheNewStateAloneHolds)
{
    StartFade();
    // The fade needs about 30 frames, so 40 bounds the wait. The assertion ends the test if the
    // fade never finishes, since the values below would then mean nothing.
    ASSERT_TRUE(headless.RunUntil([&] { return !anim.IsInTransition(0); }, 40));
    // The clip is 1 s long, so its normalized time equals seconds since run was entered. The
    // tolerance is one and a half frames.
    EXPECT_NEAR(anim.GetNormalizedTime(0), 0.5f, 1.5f / 60) << "the fade lasts its half second";
    headless.RunFrames(2);

    EXPECT_NEAR(body.transform.localPosition.x, 0.0f, 1e-5f);
    // Compared with the state's own time, because the number of frames RunUntil took is not known
    // here.
    EXPECT_NEAR(body.transform.localPosition.y, 10.0f * anim.GetNormalizedTime(0), 1e-3f);
    EXPECT_LT(TurnFrom(10.0f), 0.01f);
    EXPECT_NEAR(body.transform.localScale.x, 3.0f, 1e-5f);
    EXPECT_EQ(image.color, engine::Color(0, 0, 1));
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(lamp.ActiveSelf());
}

TEST_F(CrossfadeFixture, PlayDuringAFadeSwitchesAtOnce)
{
    StartFade();
    headless.RunFrames(5);
    // Five of 30 frames into the fade the blended scale is about 1.33, so reading exactly 1
    // afterwards proves that run no longer contributes.
    anim.Play("walk", 0, 0.0f);
    headless.RunFrames(1);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_FLOAT_EQ(body.transform.localPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(body.transform.localScale.x, 1.0f);
    EXPECT_TRUE(lamp.ActiveSelf());
}

} // namespace
