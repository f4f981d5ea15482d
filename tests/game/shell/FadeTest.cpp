/*
 * Tests a screen fade: its alpha over time, its completion event and the count it holds in
 * LoadScript::maxOperation while it runs. Adding the Fade in the fixture starts a fade-in from
 * full cover at once, so tests that need an idle fade first run 20 frames. StartFade(false) then
 * darkens the screen, and goEvent fires when that is done.
 */
#include "ShellFixture.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/shell/Fade.h"
#include "game/shell/LoadScript.h"
#include "game/shell/SA.h"

using StandardAssets::Fade;
using StandardAssets::LoadScript;

class FadeTest : public ShellFixture
{
protected:
    FadeTest()
    {
        engine::SceneObject& obj = Engine().scene.Create("Fade");
        image = &obj.Add<engine::Image>();
        // A colour other than black lets a test see that fading leaves red as it was.
        image->color = {0.1f, 0.2f, 0.3f, 1.0f};
        fade = &obj.Add<Fade>();
        fade->goEvent.AddPersistent([this] { ++persistentRuns; });
    }
    engine::Image* image = nullptr;
    Fade* fade = nullptr;
    int persistentRuns = 0;
};

TEST_F(FadeTest, OpensCoveredAndClearsInRealTimeEvenWhenPaused)
{
    EXPECT_EQ(Fade::scr, fade);
    EXPECT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(LoadScript::maxOperation, 1);
    Engine().time.timeScale = 0.0f;
    headless->RunFrames(16); // 16/60 s × 3.75 = 1.0 alpha
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(fade->animate);
    EXPECT_EQ(LoadScript::maxOperation, 0);
    EXPECT_FALSE(image->raycastTarget); // a clear screen lets presses through
    EXPECT_EQ(persistentRuns, 0);       // nothing runs for a fade-in
    EXPECT_FLOAT_EQ(image->color.r, 0.1f);
}

TEST_F(FadeTest, CompletionEventRunsOnceAndDropsOnlyRunTimeListeners)
{
    headless->RunFrames(20);
    int runtimeRuns = 0;
    fade->goEvent.AddListener([&] { ++runtimeRuns; });
    fade->StartFade(false);
    EXPECT_EQ(LoadScript::maxOperation, 1);
    // 8 frames reach 8/60 x 3.75 = 0.5 alpha, half way; the 12 after them go past the 16 a full
    // fade takes.
    headless->RunFrames(8);
    EXPECT_TRUE(fade->animate);
    EXPECT_FALSE(image->raycastTarget); // presses still reach the interface while it darkens
    headless->RunFrames(12);
    EXPECT_EQ(runtimeRuns, 1);
    EXPECT_EQ(persistentRuns, 1);
    EXPECT_TRUE(image->raycastTarget);
    EXPECT_EQ(LoadScript::maxOperation, 0);

    fade->StartFade(false);
    headless->RunFrames(20);
    EXPECT_EQ(runtimeRuns, 1);
    EXPECT_EQ(persistentRuns, 2);
}

TEST_F(FadeTest, RestartingARunningFadeCountsOnce)
{
    // After 5 frames alpha is still about 1 - 0.31 = 0.69, so the next call meets a running fade
    // that already holds a count.
    headless->RunFrames(5);
    fade->StartFade(false); // replaces the fade-in
    EXPECT_EQ(fade->alpha, 0.0f);
    fade->StartFade(false); // and restarts from clear
    EXPECT_EQ(LoadScript::maxOperation, 1);
    headless->RunFrames(20);
    EXPECT_EQ(LoadScript::maxOperation, 0);
    EXPECT_EQ(persistentRuns, 1);
}

TEST_F(FadeTest, DestroyedWhileRunningReleasesItsCount)
{
    engine::Destroy(fade->Object());
    headless->RunFrames(1);
    EXPECT_EQ(LoadScript::maxOperation, 0);
    EXPECT_EQ(Fade::scr, nullptr);
    // An idle fade that goes away leaves the count alone.
    Fade& second = Engine().scene.Create("Fade2").Add<Fade>();
    // The second fade's own fade-in ends within these frames and gives its count back; releasing
    // again on destruction would leave -1.
    headless->RunFrames(20);
    engine::Destroy(second.Object());
    headless->RunFrames(1);
    EXPECT_EQ(LoadScript::maxOperation, 0);
}

TEST_F(FadeTest, LoadSceneActionsReplaceEachOtherAndLoadsAddUp)
{
    headless->RunFrames(20);
    std::vector<int> ran;
    StandardAssets::SA::LoadScene(-1, [&] { ran.push_back(1); });
    // Comes while the first request's fade is still running: only this action runs, and the two
    // share one darkening, so the persistent listener fires once.
    StandardAssets::SA::LoadScene(-1, [&] { ran.push_back(2); });
    headless->RunFrames(20);
    EXPECT_EQ(ran, std::vector<int>{2});
    EXPECT_EQ(persistentRuns, 1);
}
