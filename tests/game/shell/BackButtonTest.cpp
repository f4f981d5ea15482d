/*
 * Checks what the back key does on each screen, with the game booted to its menu and the key
 * pressed through the headless platform. The visible screens are read from CanvasChecker, and the
 * quit question from the list of alerts that the services record. A test answers that question
 * itself and then runs a frame before it looks at the outcome.
 */
#include "ShellFixture.h"

#include <variant>

#include "engine/core/Input.h"
#include "engine/scene/SceneObject.h"
#include "game/content/Content.h"
#include "game/shell/BackButton.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/DataSerializer.h"
#include "game/shell/Fade.h"
#include "game/shell/SA.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Values.h"

using namespace StandardAssets;
using Button = engine::HeadlessServices::AlertButton;

class Back : public ShellFixture
{
protected:
    // Content has to be registered before StartToMenu loads the first scene.
    Back() { content::RegisterContent(Engine()); }

    void StartToMenu()
    {
        headless->LoadScene(0);
        ASSERT_TRUE(headless->RunUntil([&] { return Engine().scenes.ActiveIndex() == 1; }, 600));
        ASSERT_TRUE(headless->RunUntil([&] { return Fade::scr && !Fade::scr->animate; }, 120));
    }
    void PressBack()
    {
        // Held for one frame and released for another, so that each call counts as a new press.
        headless->GetPlatform().PressKey(engine::Key::Escape);
        headless->RunFrames(1);
        headless->GetPlatform().ReleaseKey(engine::Key::Escape);
        headless->RunFrames(1);
    }
    // Which screens show, as "menu", "settings", "game" joined by spaces.
    std::string Screens() const
    {
        std::string out;
        // Needs a loaded scene, so call StartToMenu first.
        const CanvasChecker& c = *CanvasChecker::scr;
        const std::pair<const engine::Ref<engine::SceneObject>*, const char*> screens[] = {
            {&c.menu, "menu"}, {&c.settings, "settings"}, {&c.game, "game"}};
        // Names are added in a fixed order and joined, so two open screens would read "menu
        // settings". Comparing with one name therefore also proves that the others are hidden. A
        // screen under an inactive parent counts as hidden.
        for (const auto& [screen, name] : screens)
            if (screen->Get() && screen->Get()->ActiveInHierarchy())
                out += (out.empty() ? "" : " ") + std::string(name);
        return out;
    }
};

TEST_F(Back, ClosesTheSettingsScreenThenAsksBeforeQuitting)
{
    StartToMenu();
    ASSERT_EQ(Screens(), "menu");
    StaticObjects::scr->OpenSettings();
    ASSERT_EQ(Screens(), "settings");

    PressBack();
    EXPECT_EQ(Screens(), "menu") << "back from the settings is the menu";
    EXPECT_TRUE(Services().alertsShown.empty()) << "and nothing is asked yet";

    PressBack();
    ASSERT_EQ(Services().alertsShown.size(), 1u) << "back on the menu asks first";
    const engine::AlertDef& asked = Services().alertsShown.back();
    EXPECT_EQ(asked.title, "VELKORIS");
    EXPECT_EQ(asked.message, "Quit the game?");
    EXPECT_EQ(asked.positiveLabel, "QUIT");
    EXPECT_EQ(asked.neutralLabel, "PLAY ON");
    // Pressed again with the question still open, which must not add a second alert.
    PressBack();
    EXPECT_EQ(Services().alertsShown.size(), 1u) << "one question at a time";

    // A false result would mean there was no question to answer, and the checks below would prove
    // nothing.
    ASSERT_TRUE(Services().Answer(Button::Neutral));
    headless->RunFrames(1);
    EXPECT_FALSE(Engine().QuitRequested()) << "playing on";
    EXPECT_EQ(Screens(), "menu");
    PressBack();
    // The count goes from 1 to 2, so answering has made room for a new question.
    EXPECT_EQ(Services().alertsShown.size(), 2u) << "and asked again on the next press";
}

TEST_F(Back, QuittingSavesFirst)
{
    StartToMenu();
    // Changed without a save of its own, so only the quit can have written it.
    Values::currentLevel = 7;
    PressBack();
    ASSERT_TRUE(Services().Answer(Button::Positive));
    headless->RunFrames(1);
    EXPECT_TRUE(Engine().QuitRequested());
    auto saved = DataSerializer::Deserialize(SaveBytes());
    // Confirms that the saved bytes decode to Data before std::get reads the level from them.
    ASSERT_TRUE(std::holds_alternative<Data>(saved));
    EXPECT_EQ(std::get<Data>(saved).currentLevel, 7);
}

TEST_F(Back, DoesNothingWhileALevelRuns)
{
    StartToMenu();
    // Starts the level directly, without a tap on the menu, so the test depends on the game state
    // alone.
    SA::StartGame();
    headless->RunFrames(1);
    ASSERT_EQ(Screens(), "game");
    PressBack();
    EXPECT_EQ(Screens(), "game");
    EXPECT_TRUE(Services().alertsShown.empty());
    EXPECT_TRUE(SA::Hide::isGame) << "a stray press never throws the race away";
}
