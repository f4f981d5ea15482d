/*
 * Follows the game's start: the Initialize component loads or creates the save file, sets quality
 * and haptics, and may open the privacy dialog. LoadScript::maxOperation counts what is still
 * pending, and 0 means start-up is finished. Tests set platform, configuration or save file first,
 * then load a scene, because the component acts during loading. Some call a single step directly,
 * without a scene, to try several inputs on one engine.
 */
#include "ShellFixture.h"

#include "engine/render/QualitySettings.h"
#include "engine/scene/Scene.h"
#include "game/shell/DataSerializer.h"
#include "engine/audio/AudioSystem.h"
#include "game/shell/Initialize.h"
#include "game/shell/LoadScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

using StandardAssets::Config;
using StandardAssets::Initialize;
using StandardAssets::LoadScript;
using StandardAssets::SA;
using StandardAssets::Values;

// Scene 0 and scene 1 each carry a start-up component, as in the game.
class Startup : public ShellFixture
{
protected:
    Startup()
    {
        // The engine already exists here, since the base constructor runs first. Tests that
        // replace it lose these two scenes and must register their own.
        for (int index : {0, 1})
            Engine().scenes.Register(index, "Scene" + std::to_string(index), [](engine::Scene& scene) {
                scene.Create("Initialize").Add<Initialize>();
            });
    }
    int InitializeCount() { return static_cast<int>(Engine().scene.FindObjectsOfType<Initialize>().size()); }
};

TEST_F(Startup, FirstRunCreatesTheFileAndBringsThePendingCountBack)
{
    headless->LoadScene(0);
    EXPECT_EQ(LoadScript::maxOperation, 0);
    const std::vector<uint8_t> bytes = SaveBytes();
    ASSERT_EQ(bytes.size(), 138u + StandardAssets::DataSerializer::LibraryName().size());
    // The last nine bytes are eight bytes of values and the end byte; with 201 bytes the values
    // begin at 192. Expected are not accepted, level 0 in four bytes, then sound, haptics and
    // first start switched on.
    const size_t v = bytes.size() - 9;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<long>(v), bytes.end() - 1),
              (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01}));
}

TEST_F(Startup, DamagedFileStillFinishesStartUpAndIsReplaced)
{
    // An empty file, one that breaks off inside the header, and one of full length whose first
    // byte is already wrong.
    for (std::vector<uint8_t> damaged :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{0x00, 0x01, 0x00}, std::vector<uint8_t>(200, 0x0C)})
    {
        SCOPED_TRACE(std::to_string(damaged.size()) + " bytes");
        headless.reset();
        // Without this, the pending count and Values of the previous case would carry over and
        // could hide a failure.
        StandardAssets::ResetProcessStatics();
        headless = std::make_unique<engine::HeadlessEngine>();
        Services().dataPath = dir.String();
        Engine().scenes.Register(0, "Start",
                                 [](engine::Scene& s) { s.Create("Initialize").Add<Initialize>(); });
        WriteSave(damaged);
        headless->LoadScene(0);
        EXPECT_EQ(LoadScript::maxOperation, 0);
        EXPECT_EQ(Values::currentLevel, 0);
        EXPECT_TRUE(Values::firstStart);
        EXPECT_EQ(Warnings(), 1);
        // Start-up must have written a good file over the damaged one, or the next start would
        // warn again.
        auto reread = StandardAssets::DataSerializer::Deserialize(SaveBytes());
        EXPECT_TRUE(std::holds_alternative<StandardAssets::Data>(reread));
    }
}

TEST_F(Startup, StartingElsewhereGoesThroughSceneZeroAndLaterCopiesRemoveThemselves)
{
    headless->LoadScene(1);
    EXPECT_FALSE(std::filesystem::exists(SaveFile())); // no once-only work outside scene 0
    // Within one frame the component sends the game to scene 0, where the file is created.
    headless->RunFrames(1);
    EXPECT_EQ(Engine().scenes.ActiveIndex(), 0);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));

    // The survivor plus the new scene's copy, which removes itself at the end of the frame.
    Engine().GetSystem<engine::QualitySettings>().antiAliasing = 8;
    Engine().scenes.LoadScene(1);
    headless->RunFrames(2);
    EXPECT_EQ(Engine().scenes.ActiveIndex(), 1);
    // One remains although scene 1 brought its own copy, so the first one has outlived the scene
    // change.
    EXPECT_EQ(InitializeCount(), 1);
    EXPECT_EQ(Engine().GetSystem<engine::QualitySettings>().antiAliasing, 2); // settings applied again
}

TEST_F(Startup, QualityTierFollowsPlatformAndMemory)
{
    struct Case
    {
        const char* what;
        engine::RuntimePlatform platform;
        int memory;
        int antiAliasing;
        engine::ShadowResolution shadows;
    };
    // Memory decides on Android only: 3000 MB gets the low tier and 4500 MB the high one, while an
    // iPhone with just 1000 MB still gets the high one. The low case comes first, so the next one
    // must actively raise the values.
    const Case cases[] = {
        {"Android, 3000 MB", engine::RuntimePlatform::Android, 3000, 0, engine::ShadowResolution::Low},
        {"Android, 4500 MB", engine::RuntimePlatform::Android, 4500, 2, engine::ShadowResolution::High},
        {"iPhone, 1000 MB", engine::RuntimePlatform::IPhone, 1000, 2, engine::ShadowResolution::High},
        {"desktop, 2000 MB", engine::RuntimePlatform::Other, 2000, 2, engine::ShadowResolution::High},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Services().platform = c.platform;
        Services().systemMemoryMB = c.memory;
        Initialize::SetQualitySettings();
        const auto& q = Engine().GetSystem<engine::QualitySettings>();
        EXPECT_EQ(q.antiAliasing, c.antiAliasing);
        EXPECT_EQ(q.shadowResolution, c.shadows);
        // These last three values are the same in both tiers.
        EXPECT_EQ(q.shadows, engine::ShadowQuality::HardOnly);
        EXPECT_EQ(q.vSyncCount, 0);
        EXPECT_EQ(q.targetFrameRate, 60);
    }
}

TEST_F(Startup, HapticThrottleDropsPulsesCloserThanTheHapticTime)
{
    // Must be set before loading, because start-up decides then whether haptics are available.
    Services().platform = engine::RuntimePlatform::Android;
    headless->LoadScene(0);
    ASSERT_TRUE(Values::hapticAvailable);
    ASSERT_EQ(Services().haptics.size(), 1u); // the start-up pulse
    EXPECT_EQ(Services().vibrations, 1);

    // 6 frames = 0.1 s: dropped; 9 frames = 0.15 s: plays.
    struct Step
    {
        int framesBefore;
        size_t pulsesAfter;
    };
    // The steps build on each other, starting from the start-up pulse. The first plays after 0.15
    // s and the second is dropped after 0.1 s. The third comes 0.15 s after the dropped call and
    // 0.25 s after the last one played, so it plays, and so does the fourth.
    const Step steps[] = {{9, 2}, {6, 2}, {9, 3}, {9, 4}};
    for (const Step& s : steps)
    {
        headless->RunFrames(s.framesBefore);
        SA::PlayHaptic(engine::HapticKind::MediumImpact);
        EXPECT_EQ(Services().haptics.size(), s.pulsesAfter);
    }
}

TEST_F(Startup, NoHapticsOffAndroidOrWhenSwitchedOff)
{
    for (auto platform : {engine::RuntimePlatform::IPhone, engine::RuntimePlatform::Other})
    {
        StandardAssets::ResetProcessStatics();
        Services().platform = platform;
        SA::Hide::IsHapticAvailable();
        SA::PlayHaptic(engine::HapticKind::Failure);
        EXPECT_FALSE(Values::hapticAvailable);
    }
    Services().platform = engine::RuntimePlatform::Android;
    StandardAssets::ResetProcessStatics();
    // Set after the reset, which would switch it on again. Available and switched on are separate:
    // the device still counts as able.
    Values::hapticOn = false;
    SA::Hide::IsHapticAvailable();
    EXPECT_TRUE(Values::hapticAvailable);
    // One engine records all pulses of this test, so this covers the calls on the other platforms
    // as well.
    EXPECT_TRUE(Services().haptics.empty());
}

TEST_F(Startup, PrivacyDialogHoldsTheCountUntilAccepted)
{
    Config::MarketingSettings::showPrivacyPolicy = true;
    headless->LoadScene(0);
    ASSERT_EQ(Services().OpenAlerts(), 1);
    EXPECT_EQ(Services().alertsShown[0].title, "Important");
    EXPECT_EQ(Services().alertsShown[0].positiveLabel, "ACCEPT");
    EXPECT_EQ(LoadScript::maxOperation, 1);

    // Terms of Use: the page opens, the dialog comes back, the count stays at one.
    Services().Answer(engine::HeadlessServices::AlertButton::Neutral);
    // The answer takes effect by the end of the next frame, so one frame runs before checking.
    headless->RunFrames(1);
    EXPECT_EQ(Services().urlsOpened, std::vector<std::string>{Config::MarketingSettings::privacyPolicyURL});
    EXPECT_EQ(Services().OpenAlerts(), 1);
    EXPECT_EQ(LoadScript::maxOperation, 1);
    EXPECT_FALSE(Values::privacyPolicyAccepted);

    Services().Answer(engine::HeadlessServices::AlertButton::Positive);
    headless->RunFrames(1);
    EXPECT_EQ(LoadScript::maxOperation, 0);
    EXPECT_TRUE(Values::privacyPolicyAccepted);
    // Byte 192 is the first value, the accepted flag.
    EXPECT_EQ(SaveBytes()[23 + 63 + 106], 0x01); // saved by the accept action

    // Accepted once, never asked again.
    StandardAssets::ResetProcessStatics();
    SA::Hide::Load();
    SA::Hide::ShowPrivacyPolicy();
    // Still the two from before, the first dialog and its return after the page was opened. The
    // flag read from the file kept a third from showing.
    EXPECT_EQ(Services().alertsShown.size(), 2u);
    EXPECT_EQ(LoadScript::maxOperation, 0);
}

TEST_F(Startup, NoDialogWhenNotConfigured)
{
    headless->LoadScene(0);
    EXPECT_TRUE(Services().alertsShown.empty());
    EXPECT_EQ(LoadScript::maxOperation, 0);
}

TEST_F(Startup, SavedSoundSwitchMutesFromTheFirstFrameAndFollowsTheOption)
{
    Values::soundOn = false;
    SA::Hide::Save();
    Values::soundOn = true; // a new process: the file decides
    headless->LoadScene(0);
    engine::AudioSystem& audio = Engine().GetSystem<engine::AudioSystem>();
    EXPECT_FALSE(Values::soundOn);
    // No frame has run yet, so the mute must come from loading itself; otherwise a sound could
    // slip out at the start.
    EXPECT_TRUE(audio.Muted()) << "muted before the first frame runs";
    Values::soundOn = true; // the settings screen switched it on
    headless->RunFrames(1);
    EXPECT_FALSE(audio.Muted());
}

TEST_F(Startup, GoingToTheBackgroundSavesTheFile)
{
    headless->LoadScene(0);
    // The first start has already written a file with haptics on, so a 0 in that byte can only
    // come from the save made on pausing.
    Values::hapticOn = false; // changed, not saved yet
    Engine().applicationPause.Invoke(true);
    const std::vector<uint8_t> bytes = SaveBytes();
    ASSERT_GE(bytes.size(), 9u);
    // Counted from the end: the end byte, first start, then haptics.
    EXPECT_EQ(bytes[bytes.size() - 3], 0x00) << "the haptics byte is written";
}
