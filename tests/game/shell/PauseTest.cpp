/*
 * Plays real levels through the pointer and the keys, opens the pause panel by Escape or by a loss
 * of focus, and checks what stands still behind it and what goes on afterwards. A test boots to
 * the menu, starts a level and only then pauses, since the panel opens over a running level alone.
 * State is read through the engine's clock and audio system and through the scripts' static scr
 * pointers. A test with a table of cases calls Fresh first in each round, so that no static, save
 * or engine is carried over from the round before.
 */
#include "PlayFlow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/GameScript.h"
#include "game/shell/PauseScript.h"

using StandardAssets::PauseScript;
using StandardAssets::SA;
using StandardAssets::Values;

class Pause : public PlayFlow
{
protected:
    // Tells the hold of the pause panel, which has to outlast a PauseAll and ResumeAll of the back
    // end.
    bool AudioPaused() { return Engine().GetSystem<engine::AudioSystem>().Holding(); }
    engine::HeadlessAudioDevice& Recorder() { return *Engine().GetSystem<engine::AudioSystem>().Recorder(); }
    /// The loudest sample from `from` on of the voices `take` picks.
    float PeakFrom(size_t from, const engine::HeadlessAudioDevice::VoiceFilter& take)
    {
        // The mix starts at the beginning of the recording, so `from` is an index taken from the
        // size of an earlier mix. An index at or past the end gives 0, the same as silence.
        const std::vector<float> mix = Recorder().MixDown(mixRate, take);
        float peak = 0.0f;
        for (size_t i = from; i < mix.size(); ++i)
            peak = std::max(peak, std::abs(mix[i]));
        return peak;
    }
    // Shared by the mixes, because a sample index from one mix fits another only at the same rate.
    static constexpr int mixRate = 8000;
    std::string PanelPath(const std::string& child = "") const
    {
        // For quimsel, "Content/MenuButton" gives "PauseCanvas/quimsel/Content/MenuButton"; an
        // empty child gives the edition's panel itself, without a trailing slash.
        return "PauseCanvas/" + std::string(EditionName()) + (child.empty() ? "" : "/" + child);
    }
    static const char* EditionName()
    {
        // Indexed by the numeric value of the edition, so the order has to match the Version enum
        // and a new edition needs its name here.
        static const char* names[] = {"tavrol", "quimsel", "ardune", "pelsker"};
        return names[static_cast<int>(StandardAssets::Config::DesignSettings::version)];
    }
    /// Starts level 0, draws into the end and lets the countdown reach "2".
    void IntoTheCountdown()
    {
        Boot(0);
        StartLevel();
        DrawIntoTheEnd();
        // Stopping at 2 leaves a lower number for the countdown to reach after the pause. A failed
        // ASSERT returns from this helper only, not from the test that called it.
        ASSERT_TRUE(headless->RunUntil([&] { return CountdownScript::scr->Number() == 2; }, 120));
    }
};

TEST_F(Pause, EscapeFreezesTheLevelBehindThePanelAndEscapeAgainPlaysOn)
{
    IntoTheCountdown();
    PressKey(engine::Key::Escape);
    ASSERT_TRUE(PauseScript::scr->IsOpen());
    EXPECT_TRUE(Showing(PanelPath("Content/ResumeButton")));
    EXPECT_TRUE(Showing(PanelPath("Content/RestartButton")));
    EXPECT_TRUE(Showing(PanelPath("Content/MenuButton")));
    EXPECT_EQ(Engine().time.timeScale, 0.0f);
    EXPECT_TRUE(AudioPaused());

    // Three seconds of frames, with the finger down as a player on the panel would: nothing moves.
    const int number = CountdownScript::scr->Number();
    // Taken with the panel already open, so the values can be compared exactly after the wait.
    const int64_t steps = Engine().time.fixedStepCount;
    const double gameTime = Engine().time.time;
    const glm::vec3 car = MyCar().GetPosition();
    const glm::vec3 point = DrawPoint();
    headless->Press({360, 300});
    Run(180);
    headless->Release({360, 300});
    Run(1);
    EXPECT_EQ(CountdownScript::scr->Number(), number) << "the countdown stands";
    EXPECT_EQ(Engine().time.fixedStepCount, steps) << "no physics step runs";
    EXPECT_EQ(Engine().time.time, gameTime) << "game time stands";
    EXPECT_EQ(MyCar().GetPosition(), car);
    EXPECT_EQ(DrawPoint(), point);
    EXPECT_TRUE(SA::Hide::isGame) << "the level is still the one running";

    PressKey(engine::Key::Escape);
    EXPECT_FALSE(PauseScript::scr->IsOpen());
    EXPECT_FALSE(Showing(PanelPath()));
    EXPECT_EQ(Engine().time.timeScale, 1.0f);
    EXPECT_FALSE(AudioPaused());
    // Waiting for exactly one less, 2 to 1, fails if the countdown starts over.
    ASSERT_TRUE(headless->RunUntil([&] { return CountdownScript::scr->Number() == number - 1; }, 60))
        << "the countdown goes on from where it stood";
    EXPECT_GT(Engine().time.fixedStepCount, steps);
}

TEST_F(Pause, EachEditionOpensItsOwnPanelAndResumeByItsButton)
{
    for (const char* edition : {"tavrol", "quimsel", "ardune", "pelsker"})
    {
        SCOPED_TRACE(edition);
        Fresh();
        // Chosen before Boot, so that the scenes load with this edition.
        ASSERT_TRUE(content::SelectEdition(edition));
        Boot(0);
        StartLevel();
        // Gives the road a drawn point that a stray touch could move.
        Stroke({360, 200}, {360, 500}, 20);
        PressKey(engine::Key::Escape);
        ASSERT_TRUE(PauseScript::scr->IsOpen());
        // Exactly one of the four panels may show, the one of the selected edition.
        for (const char* other : {"tavrol", "quimsel", "ardune", "pelsker"})
            EXPECT_EQ(Showing("PauseCanvas/" + std::string(other)), std::string(other) == edition) << other;
        Run(30); // the panel pops in on real time
        const glm::vec3 point = DrawPoint();
        TapObject(PanelPath("Content/ResumeButton"));
        EXPECT_FALSE(PauseScript::scr->IsOpen());
        EXPECT_EQ(Engine().time.timeScale, 1.0f);
        Run(30);
        EXPECT_EQ(DrawPoint(), point) << "the tap on the button draws nothing";
        EXPECT_TRUE(SA::Hide::isGame);
    }
}

TEST_F(Pause, RestartPlaysTheLevelAgainFromItsStartAndMenuGoesBackToTheMenu)
{
    struct Case
    {
        const char* button;
        bool running; // a level runs in the reloaded scene
    };
    for (const Case c : {Case{"RestartButton", true}, Case{"MenuButton", false}})
    {
        SCOPED_TRACE(c.button);
        Fresh();
        // Level index 1 tells an unchanged counter from one reset to 0 or raised to 2.
        Boot(1);
        StartLevel();
        Stroke({360, 100}, {360, 900}, 60);
        const float drawn = DrawPoint().z;
        // The road must first be well past 10, or the check for a fresh road below 1 would prove
        // nothing.
        ASSERT_GT(drawn, 10.0f);
        PressKey(engine::Key::Escape);
        ASSERT_TRUE(PauseScript::scr->IsOpen());
        Run(30);
        const StandardAssets::GameScript* before = StandardAssets::GameScript::scr;
        TapObject(PanelPath("Content/" + std::string(c.button)));
        ASSERT_TRUE(headless->RunUntil([&] { return StandardAssets::GameScript::scr != before; }, 120))
            << "the scene loads again";
        Run(2);
        // The same engine lives on through the scene load, so these checks make sure that no
        // freeze leaks into the new scene.
        EXPECT_FALSE(PauseScript::Frozen());
        EXPECT_EQ(Engine().time.timeScale, 1.0f);
        EXPECT_FALSE(AudioPaused());
        EXPECT_FALSE(PauseScript::scr->IsOpen());
        EXPECT_EQ(Values::currentLevel, 1) << "leaving a level neither wins nor loses it";
        EXPECT_EQ(SA::Hide::isGame, c.running);
        EXPECT_LT(DrawPoint().z, 1.0f) << "a fresh road";
        ASSERT_NE(StandardAssets::CanvasChecker::scr, nullptr);
        EXPECT_EQ(StandardAssets::CanvasChecker::scr->menu->ActiveInHierarchy(), !c.running);
        EXPECT_EQ(StandardAssets::CanvasChecker::scr->game->ActiveInHierarchy(), c.running);
        if (!c.running)
        {
            ASSERT_TRUE(WaitForFade());
            StartLevel(); // the menu's tap starts the level as ever
        }
        Stroke({360, 100}, {360, 600}, 40);
        EXPECT_GT(DrawPoint().z, 5.0f) << "and the new level is drawn as usual";
    }
}

TEST_F(Pause, TheLevelFallsSilentBehindThePanelAndEveryButtonOfItClicks)
{
    // Sorting by clip name separates the button's sound from the level's, which may sound together
    // once play resumes.
    const auto click = [](const engine::AudioEvent& e) { return e.clip == "Click"; };
    const auto others = [](const engine::AudioEvent& e) { return e.clip != "Click"; };
    for (const char* button : {"ResumeButton", "RestartButton", "MenuButton"})
    {
        SCOPED_TRACE(button);
        Fresh();
        IntoTheCountdown();
        headless->Press({360, 900}); // the engines sound
        Run(30);
        headless->Release({360, 900});
        // Marks the end of the recording just before the pause; `open` below marks it just before
        // the tap.
        const size_t before = Recorder().MixDown(mixRate).size();
        PressKey(engine::Key::Escape);
        ASSERT_TRUE(PauseScript::scr->IsOpen());
        Run(30);
        const size_t open = Recorder().MixDown(mixRate).size();
        // The guard keeps the unsigned subtraction from wrapping: a mix of 3000 samples is
        // searched from 0, one of 10000 from 6000.
        EXPECT_GT(PeakFrom(before > 4000 ? before - 4000 : 0, others), 0.0f) << "the level was heard";
        // Only the last 2000 samples count, which leaves out the moment of pausing. It has to run
        // before the tap, as the mix reaches to the end of the recording and the level may sound
        // again after it.
        EXPECT_EQ(PeakFrom(open - 2000, others), 0.0f) << "nothing of the level sounds behind the panel";
        TapObject(PanelPath("Content/" + std::string(button)));
        Run(10);
        EXPECT_GT(PeakFrom(open, click), 0.01f) << "the button's click is heard";
    }
}

TEST_F(Pause, LosingFocusOpensThePanelAndComingBackKeepsItOpen)
{
    IntoTheCountdown();
    Engine().applicationPause.Invoke(true);
    Engine().GetSystem<engine::AudioSystem>().PauseAll(); // what the back end does as it goes away
    ASSERT_TRUE(PauseScript::scr->IsOpen());
    Engine().GetSystem<engine::AudioSystem>().ResumeAll(); // and as it comes back
    Engine().applicationPause.Invoke(false);
    EXPECT_TRUE(PauseScript::scr->IsOpen()) << "the player comes back to the panel, not to a running race";
    EXPECT_TRUE(AudioPaused());
    EXPECT_EQ(Engine().time.timeScale, 0.0f);
    const int number = CountdownScript::scr->Number();
    // Twice the 60 frames within which a running countdown is expected to move on, so a number
    // that stays the same means it stands.
    Run(120);
    EXPECT_EQ(CountdownScript::scr->Number(), number);
}

TEST_F(Pause, OnlyARunningLevelPauses)
{
    Boot(0);
    // The menu: focus loss and Escape leave it as it was (Escape asks before quitting).
    Engine().applicationPause.Invoke(true);
    EXPECT_FALSE(PauseScript::scr->IsOpen());
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(PauseScript::scr->IsOpen());
    // Exactly one alert: Escape brings it up and the focus loss adds none.
    EXPECT_EQ(headless->Services().alertsShown.size(), 1u) << "the menu still asks before quitting";
    ASSERT_TRUE(headless->Services().Answer(engine::HeadlessServices::AlertButton::Neutral));
    Run(1);
    EXPECT_EQ(Engine().time.timeScale, 1.0f);

    // A lost level: its panel shows, and neither key nor focus loss pauses.
    StartLevel();
    SA::End(false, 0.0f);
    Run(5);
    PressKey(engine::Key::Escape);
    Engine().applicationPause.Invoke(true);
    EXPECT_FALSE(PauseScript::scr->IsOpen());
    EXPECT_EQ(Engine().time.timeScale, 1.0f);
}

TEST_F(Pause, ALevelEndedBehindThePanelClosesIt)
{
    Boot(0);
    StartLevel();
    PressKey(engine::Key::Escape);
    ASSERT_TRUE(PauseScript::scr->IsOpen());
    SA::End(true, 0.0f); // the developer's win key
    Run(3);
    EXPECT_FALSE(PauseScript::scr->IsOpen());
    EXPECT_EQ(Engine().time.timeScale, 1.0f);
    EXPECT_FALSE(AudioPaused());
    // The edition's name is joined to "Panels" without a slash, as in
    // "GameCanvas/quimselPanels/WinPanel".
    EXPECT_TRUE(Showing("GameCanvas/" + std::string(EditionName()) + "Panels/WinPanel"))
        << "the win panel shows";
}
