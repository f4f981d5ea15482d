/*
 * Exercises the floating feedback text and the speed bar on small scenes built in code and
 * advanced a set number of frames at a time. Texts are requested through static StartText calls
 * and read back from the components that BuildFeedback wired into the script, so the scene has to
 * exist before the first request. The speed bar test builds its own scene and drives its script
 * directly. Durations are checked as frame counts at 60 frames per second.
 */
#include "RaceFixture.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/FeedbackScript.h"
#include "game/race/FillSpeedScript.h"

namespace {

using ColorType = FeedbackScript::ColorType;

struct Feedback
{
    FeedbackScript* script = nullptr;
    engine::Transform* scale = nullptr;
    engine::Text* text = nullptr;
    engine::CanvasGroup* group = nullptr;
};

// The floating text with a colour table that lacks `Blue`.
Feedback BuildFeedback(engine::Scene& scene)
{
    scene.BeginBuild();
    engine::SceneObject& root = scene.Create("Feedback");
    Feedback f;
    f.group = &root.Add<engine::CanvasGroup>();
    // Hidden at first, so the alpha of 1 that a test sees after StartText must come from that
    // call.
    f.group->alpha = 0.0f;
    engine::SceneObject& scaled = scene.Create("Scale", root);
    f.scale = &scaled.transform;
    f.text = &scene.Create("Word", scaled).Add<engine::Text>();
    f.script = &root.Add<FeedbackScript>();
    f.script->trScale = *f.scale;
    f.script->text = *f.text;
    f.script->cg = *f.group;
    f.script->myColors = {{"White", ColorType::White, engine::Color::White()},
                          {"Red", ColorType::Red, engine::Color(1, 0, 0, 1)},
                          {"Yellow", ColorType::Yellow, engine::Color(1, 1, 0, 1)}};
    scene.EndBuild();
    return f;
}

} // namespace

class FeedbackTest : public RaceFixture
{
protected:
    // The base constructor has already made the engine, so Scene() can be used in the initialiser.
    // One frame then passes before a test makes its first request.
    FeedbackTest() : f(BuildFeedback(Scene())) { Run(1); }
    Feedback f;
};

TEST_F(FeedbackTest, PopsUpSettlesHoldsAndFadesOut)
{
    FeedbackScript::StartText("SPEED!", ColorType::White, 1.0f, 8.0f);
    EXPECT_EQ(f.text->text, "SPEED!");
    EXPECT_EQ(f.scale->localScale, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(f.group->alpha, 1.0f);

    // Frames spent in each step: grow 1.25·√3/16 s, settle 0.25·√3/8 s, hold 1 s, fade 1/8 s.
    int frames[4] = {};
    // Gives up after 400 frames, so a text that never goes away fails the assertion below instead
    // of hanging the test.
    int guard = 0;
    while (f.script->Showing() && guard++ < 400)
    {
        // Read before the frame runs, so a frame counts for the step it began in even if it moves
        // on to the next.
        const int step = f.script->Step();
        Run(1);
        ++frames[step];
    }
    ASSERT_FALSE(f.script->Showing());
    // A step ends on a whole frame, so durations round up: 0.135 s is 8.1 frames and gives 9,
    // 0.054 s is 3.2 and gives 4, 0.125 s is 7.5 and gives 8.
    EXPECT_EQ(frames[0], 9);
    EXPECT_EQ(frames[1], 4);
    EXPECT_NEAR(frames[2], 60, 1);
    EXPECT_EQ(frames[3], 8);
    EXPECT_EQ(f.scale->localScale, glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(f.group->alpha, 0.0f);
}

TEST_F(FeedbackTest, AColourMissingFromTheTableShowsBlack)
{
    FeedbackScript::StartText("WOW!", ColorType::Blue, 1.0f, 8.0f);
    EXPECT_EQ(f.text->color, engine::Color(0, 0, 0, 1));
    FeedbackScript::StartText("OH NO!", ColorType::Red, 1.0f, 8.0f);
    EXPECT_EQ(f.text->color, engine::Color(1, 0, 0, 1));
}

TEST_F(FeedbackTest, ASecondTextReplacesTheFirstAndPopsUpFromNothing)
{
    FeedbackScript::StartText("SHIELD!", ColorType::White, 1.0f, 8.0f);
    Run(1);
    // The scale has to have left zero here, or the reset checked below would prove nothing.
    EXPECT_GT(f.scale->localScale.x, 0.0f);
    FeedbackScript::StartText("SHIELD BROKEN!", ColorType::Red, 1.5f, 8.0f);
    EXPECT_EQ(f.text->text, "SHIELD BROKEN!");
    EXPECT_EQ(f.scale->localScale, glm::vec3(0.0f));
    EXPECT_EQ(f.script->Step(), 0);
}

TEST_F(FeedbackTest, PraiseIsOneOfTheElevenTexts)
{
    const std::vector<std::string>& praise = f.script->str;
    ASSERT_EQ(praise.size(), 11u);
    EXPECT_EQ(praise.front(), "AMAZING!");
    EXPECT_EQ(praise.back(), "SUPER!");
    // Checks membership alone, so the result does not depend on which text each of the 20 calls
    // picks.
    for (int i = 0; i < 20; ++i)
    {
        FeedbackScript::StartText(ColorType::Yellow, 1.0f, 8.0f);
        EXPECT_NE(std::find(praise.begin(), praise.end(), f.text->text), praise.end()) << f.text->text;
    }
}

TEST_F(RaceFixture, SpeedBarFillsSmoothlyAndArrivesExactly)
{
    Scene().BeginBuild();
    engine::SceneObject& bar = Scene().Create("SpeedBar");
    bar.Add<engine::CanvasGroup>().alpha = 0.0f;
    auto& fill = Scene().Create("Fill", bar).Add<engine::Image>();
    fill.fillAmount = 0.0f;
    auto& speed = bar.Add<FillSpeedScript>();
    speed.imgFill = fill;
    Scene().EndBuild();
    Run(1);

    // The bar shows 1 - value / 100: 0 asks for a full bar, 50 for 0.5, and 130 would give -0.3,
    // which ends at 0.
    speed.SetFill(0.0f);
    Run(1);
    EXPECT_GT(fill.fillAmount, 0.0f);
    EXPECT_LT(fill.fillAmount, 0.2f); // eases in, no jump
    int frames = 1;
    while (fill.fillAmount < 1.0f && frames < 300)
    {
        Run(1);
        ++frames;
    }
    // Compared exactly, because the loop above ends early only if the bar lands on 1 and does not
    // merely approach it.
    EXPECT_EQ(fill.fillAmount, 1.0f);
    EXPECT_LT(frames, 120);

    // The boost half run: the bar follows to half; a run past the end leaves it empty.
    speed.SetFill(50.0f);
    Run(120);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.5f);
    speed.SetFill(130.0f);
    Run(120);
    EXPECT_FLOAT_EQ(fill.fillAmount, 0.0f);
    EXPECT_FALSE(speed.CheckSpeed());
}
