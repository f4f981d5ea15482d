/*
 * Plays levels on a headless engine and checks when the draw prompt, the ground hint and the hold
 * prompt come and go, and what reason the lose panel gives. A test boots a level, starts it, feeds
 * in presses and strokes at screen points, and runs frames so that the prompts can react before it
 * looks at them. Waits are taken from the constants of RacePrompts and turned into frames; some
 * stop just short of a limit and then step past it. Tests that go through several levels call
 * Fresh before each Boot, so that what one level has shown does not count for the next.
 */
#include "PlayFlow.h"

#include <cmath>
#include <stdexcept>

#include "engine/ui/Text.h"
#include "game/content/RaceHudPrompts.h"
#include "game/race/FillScript.h"
#include "game/shell/GameScript.h"
#include "game/shell/PauseScript.h"

using content::hud::RacePrompts;
using StandardAssets::SA;

class Prompts : public PlayFlow
{
protected:
    // Looks the prompts up anew on each call, so a test can go on using P() after Fresh and Boot
    // without holding a reference into an earlier scene. A missing object or component throws,
    // which fails the test with a message instead of dereferencing null.
    RacePrompts& P()
    {
        engine::SceneObject* root = Find("GameCanvas/RaceHud");
        if (!root || !root->Get<RacePrompts>())
            throw std::runtime_error("the race interface has no prompts");
        return *root->Get<RacePrompts>();
    }
    // Turns a time into frames at 60 a second, rounded to the nearest: 0.5 gives 30. Plain
    // truncation could lose a frame when the product falls just under a whole number.
    static int Seconds(float s) { return static_cast<int>(std::lround(s * 60.0f)); }
    // Presses and holds where the drag starts, without moving: drawing, but the road does not grow.
    void HoldStill(int frames)
    {
        headless->Press({360, 200});
        Run(frames);
        headless->Release({360, 200});
        // One frame with the finger up, so that the caller's next check or wait begins after the
        // release.
        Run(1);
    }
};

TEST_F(Prompts, TheDrawPromptShowsFromTheFirstFrameOfDrawingInTheFirstLevelsOnly)
{
    struct Case
    {
        int level;
        bool atStart;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{5, false}})
    {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Fresh();
        Boot(c.level);
        Run(1);
        EXPECT_FALSE(P().DrawPromptShown()) << "not on the menu";
        StartLevel();
        EXPECT_EQ(P().DrawPromptShown(), c.atStart) << "the frame the start tap is let go";
        headless->Press({360, 200});
        Run(1);
        EXPECT_FALSE(P().DrawPromptShown()) << "a finger on the screen hides it";
        headless->Release({360, 200});
        Run(1);
        EXPECT_EQ(P().DrawPromptShown(), c.atStart) << "let go before any road is drawn: shown again";
        // A stretch of road drawn: the prompt has done its work.
        Stroke({360, 100}, {360, 500}, 30);
        // Makes sure the stroke went far enough to count as learned; on a shorter road a hidden
        // prompt would prove nothing.
        ASSERT_GT(DrawPoint().z, RacePrompts::learnedDistance);
        EXPECT_FALSE(P().DrawPromptShown());
        EXPECT_FALSE(P().HoldPromptShown());
    }
}

TEST_F(Prompts, AStalledPlayerSeesTheDrawPromptAgainInAnyLevel)
{
    for (int level : {1, 4}) // level 0 shows its own words once the road is long enough
    {
        SCOPED_TRACE("level " + std::to_string(level));
        Fresh();
        Boot(level);
        StartLevel();
        Stroke({360, 100}, {360, 500}, 30);
        ASSERT_FALSE(P().DrawPromptShown());
        // With the three seconds named below this is 175 frames, and the next 10 make 185: five
        // short of the limit, then five past it.
        Run(Seconds(RacePrompts::stallSeconds) - 5);
        EXPECT_FALSE(P().DrawPromptShown()) << "a short rest is no stall";
        Run(10);
        EXPECT_TRUE(P().DrawPromptShown()) << "three seconds without a finger while there is road to draw";
        HoldStill(2);
        EXPECT_FALSE(P().DrawPromptShown()) << "a press starts the count again";
        Run(Seconds(RacePrompts::stallSeconds) + 5);
        EXPECT_TRUE(P().DrawPromptShown());

        // A paused level holds the count where it was: no prompt comes up behind the panel.
        HoldStill(2);
        // One second of the count has passed before the pause. If the count ran on behind the
        // panel, the pause of twice the stall time would take it well over the limit and the
        // prompt would show.
        Run(Seconds(1.0f));
        PressKey(engine::Key::Escape);
        ASSERT_TRUE(StandardAssets::PauseScript::scr->IsOpen());
        Run(Seconds(RacePrompts::stallSeconds * 2.0f));
        EXPECT_FALSE(P().DrawPromptShown());
    }
}

TEST_F(Prompts, TheDrawPromptGivesWayToTheFirstLevelsOwnWordsAndEndsWithTheDrawing)
{
    Boot(0);
    StartLevel();
    // Past z 15 the first level shows its own tutorial words; the prompt does not stand beside them.
    Stroke({360, 100}, {360, 700}, 40);
    ASSERT_GE(DrawPoint().z, 15.0f);
    ASSERT_TRUE(GameManager::scr->objTutText->ActiveSelf());
    // The same wait that brings the prompt back in levels 1 and 4 leaves it hidden here.
    Run(Seconds(RacePrompts::stallSeconds) + 5);
    EXPECT_FALSE(P().DrawPromptShown());
    DrawIntoTheEnd();
    Run(Seconds(RacePrompts::stallSeconds) + 5);
    EXPECT_FALSE(P().DrawPromptShown()) << "once the road runs on by itself there is nothing to draw";
}

TEST_F(Prompts, TheGroundHintShowsOnceWhenTheFirstLevelsAreDrawnOverGround)
{
    struct Case
    {
        int level;
        bool hint;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{3, false}})
    {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Fresh();
        Boot(c.level);
        StartLevel();
        EXPECT_FALSE(P().GroundHintShown()) << "not before anything is drawn";
        // The finger stays down through the check of the hint, so the hint is seen while the road
        // is being drawn and not after it.
        headless->Press({360, 100});
        Run(1);
        headless->Move({360, 300});
        Run(5);
        // Without ground under the drawing, level 3 would pass for the wrong reason, since no hint
        // could be due there.
        ASSERT_FALSE(Me().grounds.empty()) << "the course's start is ground";
        EXPECT_EQ(P().GroundHintShown(), c.hint);
        headless->Release({360, 300});
        // The hint came up before this wait began, so its full time is over when the wait ends.
        Run(Seconds(RacePrompts::groundHintSeconds));
        EXPECT_FALSE(P().GroundHintShown()) << "a short hint";
        Stroke({360, 100}, {360, 400}, 20);
        EXPECT_FALSE(P().GroundHintShown()) << "and only the first time";
    }
}

TEST_F(Prompts, HoldToDrivePulsesFromASecondAfterGoUntilThePointerIsPressed)
{
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    EXPECT_FALSE(P().HoldPromptShown()) << "at \"GO!\"";
    // Three frames short of the delay, then three past it: 57 and 63 frames for the one second the
    // messages speak of.
    Run(Seconds(RacePrompts::holdDelay) - 3);
    EXPECT_FALSE(P().HoldPromptShown()) << "within the first second";
    Run(6);
    ASSERT_TRUE(P().HoldPromptShown()) << "a second without a press";
    // The scale is compared with itself eight frames later. Any difference counts as a pulse,
    // whatever its size or direction.
    const float s0 = P().holdPrompt->transform.localScale.x;
    Run(8);
    EXPECT_NE(P().holdPrompt->transform.localScale.x, s0) << "it pulses";
    Run(Seconds(3.0f));
    EXPECT_TRUE(P().HoldPromptShown()) << "for as long as nobody presses";
    headless->Press({360, 300});
    Run(1);
    EXPECT_FALSE(P().HoldPromptShown());
    Run(30);
    headless->Release({360, 300});
    Run(Seconds(3.0f));
    EXPECT_FALSE(P().HoldPromptShown()) << "the player knows now: letting go to wait is no reason to nag";
}

TEST_F(Prompts, APressRightAfterGoNeverShowsTheHoldPrompt)
{
    Boot(1);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    // The press comes before the delay has run out and lasts 30 frames. The three seconds after
    // the release go well past the delay, so a prompt that was merely put off by the press would
    // show by then.
    headless->Press({360, 300});
    Run(Seconds(0.5f));
    headless->Release({360, 300});
    Run(Seconds(3.0f));
    EXPECT_FALSE(P().HoldPromptShown());
}

TEST_F(Prompts, TheLosePanelNamesTheReason)
{
    auto reason = [&]() -> std::string {
        const engine::Text* t = Find("GameCanvas/quimselPanels/LosePanel/Content/Reason")
                                    ? Find("GameCanvas/quimselPanels/LosePanel/Content/Reason")->Get<engine::Text>()
                                    : nullptr;
        return t ? t->text : "<no reason text>";
    };
    // The edition is chosen before Boot, here and again after Fresh, and the panel looked up below
    // lies under that edition's name.
    ASSERT_TRUE(content::SelectEdition("quimsel"));
    Boot(0);
    StartLevel();
    // Scribbling in the air over the gap until the ink is gone.
    Stroke({360, 100}, {360, 1000}, 60);
    // Strokes go right and left in turn, each starting where the one before ended. The loop stops
    // as soon as the level is over, and the bound of 40 keeps it from running on if the ink never
    // gives out.
    for (int i = 0; i < 40 && SA::Hide::isGame; ++i)
        Stroke(i % 2 ? glm::vec2{520, 300} : glm::vec2{200, 300}, i % 2 ? glm::vec2{200, 300} : glm::vec2{520, 300},
               20, 0);
    ASSERT_FALSE(SA::Hide::isGame) << "the ink ran out; the draw point stands at z " << DrawPoint().z
                                   << " with " << MyRoad().Length() << " ink used";
    Run(5);
    ASSERT_TRUE(Showing("GameCanvas/quimselPanels/LosePanel"));
    EXPECT_EQ(reason(), "OUT OF INK");

    // A level ended otherwise (the developer's lose key) gives no reason it does not have.
    Fresh();
    ASSERT_TRUE(content::SelectEdition("quimsel"));
    Boot(0);
    StartLevel();
    SA::End(false, 0.0f);
    Run(5);
    ASSERT_TRUE(Showing("GameCanvas/quimselPanels/LosePanel"));
    EXPECT_EQ(reason(), "");
}
