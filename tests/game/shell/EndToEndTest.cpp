#include "ShellFixture.h"

#include "engine/scene/EventLog.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/shell/Fade.h"
#include "game/shell/GameScript.h"
#include "game/shell/LevelText.h"
#include "game/shell/LoadBar.h"
#include "game/shell/LoadScript.h"
#include "game/shell/SA.h"
#include "game/shell/SettingsScript.h"
#include "game/shell/StageScript.h"
#include "game/shell/StagePointScript.h"
#include "game/shell/StartCondition.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Values.h"
#include "game/ui/ButtonScript.h"

using namespace StandardAssets;

// The real scenes of the game, started the way the app starts them.
class GameFlow : public ShellFixture
{
protected:
    GameFlow() { content::RegisterContent(Engine()); }

    // Start in scene 0 and run until the game scene's fade-in has ended.
    void StartToMenu()
    {
        headless->LoadScene(0);
        ASSERT_TRUE(headless->RunUntil([&] { return Engine().scenes.ActiveIndex() == 1; }, 600));
        ASSERT_TRUE(headless->RunUntil([&] { return Fade::scr && !Fade::scr->animate; }, 120));
    }
    template <class T> T* Active()
    {
        for (T* t : Engine().scene.FindObjectsOfType<T>())
            return t;
        return nullptr;
    }
    void Tap(glm::vec2 pixels)
    {
        headless->Tap(pixels);
        headless->RunFrames(1);
    }
    glm::vec2 CentreOf(engine::SceneObject& obj)
    {
        const engine::Rect r = obj.Get<engine::RectTransform>()->WorldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // Taps the menu's settings button and lets the screen open; false when there is no such button.
    bool OpenSettings()
    {
        for (ButtonScript* b : Engine().scene.FindObjectsOfType<ButtonScript>())
            if (b->Object().name == "SettingsButton")
            {
                headless->Tap(CentreOf(b->Object()));
                headless->RunFrames(30);
                return true;
            }
        return false;
    }
};

TEST_F(GameFlow, FromLoadingScreenThroughAWonLevelToTheNextOne)
{
    headless->LoadScene(0);
    float barMax = 0.0f;
    ASSERT_TRUE(headless->RunUntil(
        [&] {
            if (Engine().scenes.ActiveIndex() == 0)
                if (LoadBar* bar = Active<LoadBar>(); bar && bar->image)
                    barMax = std::max<float>(barMax, bar->image->fillAmount);
            return Engine().scenes.ActiveIndex() == 1;
        },
        600));
    EXPECT_FLOAT_EQ(barMax, 1.0f);
    ASSERT_TRUE(headless->RunUntil([&] { return Fade::scr && !Fade::scr->animate; }, 120));

    StartCondition* prompt = Active<StartCondition>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text->text, "TAP TO START");
    EXPECT_FALSE(prompt->image->Enabled()); // quimsel shows the prompt without its plate
    EXPECT_FALSE(SA::Hide::isGame);

    Tap({100, 700}); // empty sky between the title and the prompt
    EXPECT_TRUE(SA::Hide::isGame);
    EXPECT_FALSE(Values::firstStart);
    ASSERT_NE(GameScript::scr, nullptr);
    EXPECT_TRUE(GameScript::scr->quimsel.version->ActiveSelf());
    EXPECT_FALSE(GameScript::scr->tavrol.version->ActiveSelf());

    SA::End(true, 0);
    headless->RunFrames(2);
    engine::SceneObject& win = *GameScript::scr->currentVersion.winPanel;
    EXPECT_TRUE(win.ActiveInHierarchy());
    EXPECT_EQ(Values::currentLevel, 1);
    const std::vector<uint8_t> bytes = SaveBytes();
    ASSERT_EQ(bytes.size(), 201u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 192, bytes.begin() + 200),
              (std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00}));

    // A tap beside the panel's button starts nothing; the button goes on to the next level.
    Tap({40, 40});
    EXPECT_FALSE(SA::Hide::isGame);
    headless->RunFrames(30);                             // the panel's content has popped in
    const uint64_t old = GameScript::scr->Object().Id(); // the address may be reused, the id never
    ButtonScript* next = win.GetInChildren<ButtonScript>();
    ASSERT_NE(next, nullptr);
    headless->Tap(CentreOf(next->Object()));
    ASSERT_TRUE(
        headless->RunUntil([&] { return GameScript::scr && GameScript::scr->Object().Id() != old; }, 120));
    headless->RunFrames(2);
    EXPECT_FALSE(Values::levelCompleted.has_value());
    LevelText* caption = Active<LevelText>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Object().Get<engine::Text>()->text, "LEVEL 1");
}

// Once armed, ends the running level in its next fixed step, as a car touching the course's end object
// does.
class EndsTheLevel : public engine::Component
{
public:
    bool armed = false;

protected:
    void OnFixedUpdate() override
    {
        if (armed)
            SA::End(true, 0);
        armed = false;
    }
};

// A finger that comes down in the very frame a level ends (an opponent reached the end first), before
// the panel covers the screen, starts nothing: the level stays ended and the next scene starts with a tap.
TEST_F(GameFlow, APressInTheFrameALevelEndsStartsNothing)
{
    StartToMenu();
    Tap({100, 700});
    ASSERT_TRUE(SA::Hide::isGame);
    EndsTheLevel& end = Engine().scene.Create("End").Add<EndsTheLevel>();
    headless->RunFrames(120); // the drawing has begun
    end.armed = true;
    headless->Tap({360, 512});
    headless->RunFrames(1);
    ASSERT_TRUE(Values::levelCompleted.has_value());
    EXPECT_FALSE(SA::Hide::isGame);
    headless->RunFrames(30);
    const uint64_t old = GameScript::scr->Object().Id();
    ButtonScript* next = GameScript::scr->currentVersion.winPanel->GetInChildren<ButtonScript>();
    ASSERT_NE(next, nullptr);
    headless->Tap(CentreOf(next->Object()));
    ASSERT_TRUE(
        headless->RunUntil([&] { return GameScript::scr && GameScript::scr->Object().Id() != old; }, 120));
    ASSERT_TRUE(headless->RunUntil([&] { return Fade::scr && !Fade::scr->animate; }, 120));
    EXPECT_FALSE(SA::Hide::isGame);
    Tap({100, 700});
    EXPECT_TRUE(SA::Hide::isGame);
}

TEST_F(GameFlow, LostLevelShowsTheLosePanelAndChangesNothing)
{
    StartToMenu();
    Tap({100, 700});
    ASSERT_TRUE(SA::Hide::isGame);
    const std::vector<uint8_t> before = SaveBytes();
    SA::End(false, 0);
    SA::End(true, 0); // a second report of the same level is ignored
    headless->RunFrames(2);
    EXPECT_TRUE(GameScript::scr->currentVersion.losePanel->ActiveInHierarchy());
    EXPECT_FALSE(GameScript::scr->currentVersion.winPanel->ActiveInHierarchy());
    EXPECT_EQ(Values::currentLevel, 0);
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(GameFlow, PressesOnTheInterfaceStartNothing)
{
    StartToMenu();
    ASSERT_TRUE(OpenSettings());
    EXPECT_FALSE(SA::Hide::isGame);
    SettingsScript* settings = Active<SettingsScript>();
    ASSERT_NE(settings, nullptr); // the settings screen opened instead
    Tap({40, 40});                // beside the panel, on the shade
    EXPECT_FALSE(SA::Hide::isGame);
}

TEST_F(GameFlow, OptionButtonsSwitchSaveAndRecolour)
{
    StartToMenu();
    StaticObjects::scr->OpenSettings();
    headless->RunFrames(2);
    SettingsScript* settings = Active<SettingsScript>();
    ASSERT_NE(settings, nullptr);
    ButtonScript& sound = *settings->quimsel.soundButton;
    const std::string caption = sound.button.text;
    EXPECT_EQ(sound.button.uiColor, UIColors::green);

    settings->ChangeOption(0);
    EXPECT_FALSE(Values::soundOn);
    EXPECT_EQ(sound.button.uiColor, UIColors::red);
    EXPECT_EQ(SaveBytes()[23 + 63 + 111], 0x00);
    EXPECT_EQ(sound.button.text, caption); // quimsel keeps its captions
    settings->ChangeOption(0);
    EXPECT_TRUE(Values::soundOn);
    EXPECT_EQ(sound.button.uiColor, UIColors::green);

    settings->ChangeOption(1);
    EXPECT_FALSE(Values::hapticOn);
    EXPECT_EQ(settings->quimsel.hapticButton->button.uiColor, UIColors::red);

    settings->ChangeOption(2);
    EXPECT_EQ(Services().urlsOpened.size(), 1u);
    EXPECT_EQ(sound.button.uiColor, UIColors::green);
    EXPECT_EQ(settings->quimsel.hapticButton->button.uiColor, UIColors::red);
}

TEST_F(GameFlow, TavrolOptionButtonsReadOnAndOff)
{
    Config::SelectEdition(Version::tavrol);
    StartToMenu();
    EXPECT_TRUE(Active<StartCondition>()->image->Enabled()); // tavrol puts the prompt on a plate
    StaticObjects::scr->OpenSettings();
    headless->RunFrames(2);
    SettingsScript* settings = Active<SettingsScript>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->tavrol.settings->ActiveSelf());
    EXPECT_FALSE(settings->quimsel.settings->ActiveSelf());
    settings->ChangeOption(1);
    EXPECT_EQ(settings->tavrol.hapticButton->button.text, "OFF");
    EXPECT_EQ(settings->tavrol.soundButton->button.text, "ON");
}

TEST_F(GameFlow, StagePointsComeInAndLightUpOneByOne)
{
    Config::DesignSettings::stagePointDesign = StagePointDesign::diagonal;
    StartToMenu();
    engine::LogCapture log;
    SA::Stages(3);
    headless->RunFrames(30);
    StageScript* stages = StageScript::scr;
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->stagePointScripts.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        SA::ActivateNextStage();
        for (int j = 0; j < 3; ++j)
        {
            SCOPED_TRACE("after " + std::to_string(i + 1) + ", point " + std::to_string(j));
            StagePointScript& p = *stages->stagePointScripts[static_cast<size_t>(j)];
            EXPECT_EQ(p.stageON->ActiveSelf(), j <= i);
            EXPECT_EQ(p.stageOFF->ActiveSelf(), j > i);
            const glm::vec3 e = p.GetTransform().LocalEulerAngles();
            EXPECT_NEAR(e.x, 33.75f, 1e-3f);
            EXPECT_NEAR(e.y, 11.25f, 1e-3f);
        }
    }
    SA::ActivateNextStage();
    EXPECT_EQ(stages->currentStage, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Nächste Stage aktivieren nicht möglich "), 1);
}

TEST_F(GameFlow, EventLogRecordsTheLevelsStartAndEnd)
{
    engine::EventLog::SetRecording(true);
    engine::EventLog::ClearRecorded();
    StartToMenu();
    Tap({100, 700});
    SA::End(true, 0);
    headless->RunFrames(2);
    std::vector<std::string> events;
    for (const std::string& line : engine::EventLog::Recorded())
    {
        const size_t at = line.find("\"event\":\"");
        events.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
    }
    engine::EventLog::SetRecording(false);
    engine::EventLog::ClearRecorded();
    // The race is set up with the game scene; the first start of an installation is reported as the
    // level starts; the win panel comes with its stinger.
    EXPECT_EQ(events, (std::vector<std::string>{"scene_loaded", "scene_loaded", "race_start", "report",
                                                "level_start", "level_end", "report", "sound"}));
}

TEST_F(GameFlow, SwitchedOffReportsEachLogAnErrorAndTheLevelGoesOn)
{
    Config::Settings::logEvents = false;
    StartToMenu();
    engine::LogCapture log;
    Tap({100, 700}); // the first start of an installation is one report
    ASSERT_TRUE(SA::Hide::isGame);
    SA::End(true, 0); // the level's end another
    headless->RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "Events sind ausgeschaltet. In Config.Settings logEvents true setzen."),
              2);
    EXPECT_EQ(Values::currentLevel, 1);
    EXPECT_TRUE(GameScript::scr->currentVersion.winPanel->ActiveInHierarchy());
}

// The window may draw a standing menu less often; the game says when it only waits for a tap: on the
// menu and the settings once their fade is over, never while a fade runs or a level is played.
TEST_F(GameFlow, TheGameSaysWhenItOnlyWaitsForATap)
{
    headless->LoadScene(0);
    bool waitedDuringAFade = false;
    ASSERT_TRUE(headless->RunUntil(
        [&] {
            waitedDuringAFade |= Engine().screen.waitingForTap && Fade::scr && Fade::scr->animate;
            return Engine().scenes.ActiveIndex() == 1 && Fade::scr && !Fade::scr->animate;
        },
        720));
    EXPECT_FALSE(waitedDuringAFade);
    headless->RunFrames(1);
    EXPECT_TRUE(Engine().screen.waitingForTap) << "the menu stands";

    Tap({100, 700});
    ASSERT_TRUE(SA::Hide::isGame);
    for (int frame = 0; frame < 120; ++frame)
    {
        headless->RunFrames(1);
        ASSERT_FALSE(Engine().screen.waitingForTap) << "frame " << frame << " of the level";
    }
}

TEST_F(GameFlow, TheSettingsWaitForATapToo)
{
    StartToMenu();
    ASSERT_TRUE(OpenSettings());
    ASSERT_NE(Active<SettingsScript>(), nullptr);
    EXPECT_TRUE(Engine().screen.waitingForTap);
}
