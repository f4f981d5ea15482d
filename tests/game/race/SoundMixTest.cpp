#include "RaceFlow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GameSounds.h"
#include "game/race/EngineSound.h"
#include "game/race/MusicScript.h"
#include "game/race/SoundManager.h"
#include "game/shell/GameScript.h"
#include "game/shell/SettingsScript.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "game/ui/ButtonScript.h"

// What a player hears over a level, mixed down offline from the headless device: the race's effects, the
// stingers at the end, a button's click, the engines and the music, all together below full scale.

using StandardAssets::SA;
using StandardAssets::Values;

namespace {

constexpr int mixRate = 44100;

float Peak(const std::vector<float>& mix)
{
    float peak = 0.0f;
    for (float s : mix)
        peak = std::max(peak, std::abs(s));
    return peak;
}

} // namespace

class SoundMix : public RaceFlow
{
protected:
    engine::HeadlessAudioDevice& Recorder() { return *Engine().GetSystem<engine::AudioSystem>().Recorder(); }
    std::vector<float> Mix() { return Recorder().MixDown(mixRate); }
    /// The mix of one clip's voices alone, at the gains they had in the whole mix.
    std::vector<float> MixOf(const std::string& clip)
    {
        return Recorder().MixDown(mixRate, [&](const engine::AudioEvent& e) { return e.clip == clip; });
    }
    int Starts(const std::string& clip)
    {
        int n = 0;
        for (const engine::AudioEvent& e : Recorder().Played())
            n += e.clip == clip ? 1 : 0;
        return n;
    }

    /// A whole won level on the plain course, then a tap on the win panel's button.
    void WinAndGoOn()
    {
        Boot(0);
        StartLevel();
        DrawIntoTheEnd();
        RunUntilGo();
        headless->Press({360, 400});
        ASSERT_TRUE(headless->RunUntil([&] { return MyCar().reachedEnd; }, 900));
        ASSERT_TRUE(headless->RunUntil([&] { return Values::levelCompleted.has_value(); }, 1800));
        headless->Release({360, 400});
        StandardAssets::GameScript& game = *StandardAssets::GameScript::scr;
        ASSERT_TRUE(
            headless->RunUntil([&] { return game.currentVersion.winPanel->ActiveInHierarchy(); }, 600));
        Run(90);
        StandardAssets::ButtonScript* next =
            game.currentVersion.winPanel->GetInChildren<StandardAssets::ButtonScript>();
        ASSERT_NE(next, nullptr);
        const engine::Rect r = next->Object().Get<engine::RectTransform>()->WorldRect();
        headless->Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        Run(30);
    }
    /// Level 1 on a course of air only: the ink runs out and the lose panel shows.
    void RunOutOfInk()
    {
        Boot(1, TestCourse({}, 150.0f));
        StartLevel();
        for (int i = 0; i < 3 && SA::Hide::isGame; ++i)
            Stroke({360, 50}, {360, 1250}, 200, 20);
        ASSERT_FALSE(SA::Hide::isGame);
        StandardAssets::GameScript& game = *StandardAssets::GameScript::scr;
        ASSERT_TRUE(
            headless->RunUntil([&] { return game.currentVersion.losePanel->ActiveInHierarchy(); }, 600));
        Run(120);
    }
};

TEST_F(SoundMix, AWonRaceSoundsWinClickEnginesAndMusicBelowFullScale)
{
    WinAndGoOn();
    const std::vector<float> mix = Mix();
    ASSERT_FALSE(mix.empty());
    const float peak = Peak(mix);
    RecordProperty("peak", std::to_string(peak));
    EXPECT_LT(peak, 1.0f) << "the mix clips";
    // Each heard in the mix, not just started: -30 dBFS or louder where it sounds.
    for (const char* clip : {"Win", "Click", "Engine", "Music", "GO", "Countdown"})
    {
        SCOPED_TRACE(clip);
        EXPECT_GT(Peak(MixOf(clip)), 0.03f);
    }
    EXPECT_EQ(Starts("Win"), 1);
    EXPECT_EQ(Starts("Lose"), 0);
    EXPECT_GE(Starts("Click"), 1);
}

TEST_F(SoundMix, ALostLevelSoundsTheLoseStingerBelowFullScale)
{
    RunOutOfInk();
    const std::vector<float> mix = Mix();
    EXPECT_LT(Peak(mix), 1.0f);
    EXPECT_GT(Peak(MixOf("Lose")), 0.03f);
    EXPECT_EQ(Starts("Lose"), 1);
    EXPECT_EQ(Starts("Win"), 0);
}

TEST_F(SoundMix, WithTheSoundSwitchedOffNothingIsHeardFromTheFirstFrame)
{
    Values::soundOn = false; // as a save file would bring it
    WinAndGoOn();
    EXPECT_EQ(Peak(Mix()), 0.0f);
}

TEST_F(SoundMix, EachCarsEngineFollowsItsSpeedAndThrottleAndThePlayersIsLoudest)
{
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    Run(30);
    EngineSound& mine = *MyCar().Object().GetInChildren<EngineSound>();
    const float idlePitch = mine.Source().pitch;
    const float idleVolume = mine.Source().volume;
    EXPECT_TRUE(mine.Source().IsPlaying());
    EXPECT_TRUE(mine.Source().loop);

    headless->Press({360, 400});
    Run(90); // up to full speed
    const float fastPitch = mine.Source().pitch;
    const float fastVolume = mine.Source().volume;
    EXPECT_GT(fastPitch, idlePitch * 1.3f);
    EXPECT_GT(fastVolume, idleVolume * 1.3f);

    // Off the throttle the car rolls to a stop and the tone falls with it, quieter at once.
    headless->Release({360, 400});
    Run(3);
    EXPECT_LT(mine.Source().volume, fastVolume);
    Run(120);
    EXPECT_LT(mine.Source().pitch, fastPitch);
    EXPECT_NEAR(mine.Source().pitch, idlePitch, 0.05f);

    for (const engine::Ref<PlayerScript>& racer : GameManager::scr->GetPlayers())
    {
        if (racer.Get() == &Me())
            continue;
        const EngineSound& theirs = *racer->follow->Object().GetInChildren<EngineSound>();
        EXPECT_TRUE(theirs.Source().IsPlaying());
        EXPECT_LT(theirs.Source().volume, 0.5f * fastVolume)
            << "an opponent's engine stays under the player's";
    }
}

TEST_F(SoundMix, MusicPlaysFromTheMenuAndDucksUnderAnEffect)
{
    Boot(0);
    MusicScript* music = MusicScript::Current();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Source().IsPlaying()) << "music on the menu";
    Run(120);
    const float full = music->Source().volume;
    EXPECT_GT(full, 0.0f);

    StartLevel();
    DrawIntoTheEnd();
    // "GO!" sounds: the music steps back while it does and comes back afterwards.
    ASSERT_TRUE(headless->RunUntil(
        [&] {
            return !Events("sound").empty() && Events("sound").back().find("\"GO\"") != std::string::npos;
        },
        400));
    Run(6);
    EXPECT_LT(music->Source().volume, 0.6f * full);
    Run(150);
    EXPECT_NEAR(music->Source().volume, full, 0.01f);
}

TEST_F(SoundMix, ABusyMomentOfFourEnginesAndOverlappingEffectsStaysBelowFullScale)
{
    using Sound = SoundManager::SoundType;
    Boot(2); // every third level has four racers
    ASSERT_EQ(GameManager::scr->GetPlayers().size(), 4u);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    headless->Press({360, 400});
    Run(60); // every engine at speed, the music on
    // A crash and both items at once, a second crash on top, then a stinger with a click over it.
    for (Sound s : {Sound::Crash, Sound::SpeedItem, Sound::ShieldItem})
        SoundManager::PlaySound(s, 1, 1, 0);
    Run(6);
    SoundManager::PlaySound(Sound::Crash, 1, 1, 0);
    Run(30);
    SoundManager::PlaySound(Sound::Win, 1, 1, 0);
    SoundManager::PlaySound(Sound::Click, 1, 1, 0);
    Run(70);
    EXPECT_EQ(Starts("Crash"), 2);
    EXPECT_EQ(Starts("Engine"), 4);
    EXPECT_LT(Peak(Mix()), 1.0f);
}

TEST(GameSoundLoops, TheEngineAndTheMusicLoopWithoutASeam)
{
    // The engine's hum repeats every 2800 frames (its slowest cycle, the firing); the clip holds whole
    // repeats, so its end runs into its start as one repeat runs into the next. A square's edge may fall a
    // frame apart from one cycle to the next (rounding of the phase); anything beyond such lone frames
    // would be a drift, heard as a click where the loop wraps.
    const std::shared_ptr<engine::AudioClip> hum = content::EngineTone();
    const std::vector<int16_t>& s = hum->Samples16();
    constexpr size_t period = 2800;
    ASSERT_EQ(s.size() % period, 0u);
    size_t apart = 0;
    for (size_t i = 0; i + period < s.size(); ++i)
        apart += std::abs(s[i] - s[i + period]) > 2 ? 1 : 0;
    EXPECT_LE(apart, s.size() / 1000) << "not periodic: the loop would click where it wraps";

    // The music's notes all end inside its eight seconds: it wraps from silence into its first note.
    const std::shared_ptr<engine::AudioClip> music = content::MusicLoop();
    EXPECT_FLOAT_EQ(music->Length(), 8.0f);
    const std::vector<int16_t>& m = music->Samples16();
    EXPECT_LT(std::abs(m.front()), 200);
    for (size_t i = m.size() - 50; i < m.size(); ++i)
        EXPECT_EQ(m[i], 0);
}

TEST_F(SoundMix, TheSoundButtonClicksAudiblyWhenItSwitchesTheSoundOnAndSilentlyWhenOff)
{
    Boot(0);
    Run(30);
    StandardAssets::StaticObjects::scr->OpenSettings();
    Run(30);
    StandardAssets::SettingsScript& settings =
        *Engine().scene.FindObjectsOfType<StandardAssets::SettingsScript>()[0];
    StandardAssets::ButtonScript* sound = nullptr;
    for (const StandardAssets::SettingsScript::Version* v :
         {&settings.tavrol, &settings.quimsel, &settings.ardune, &settings.pelsker})
        if (v->soundButton && v->soundButton->Object().ActiveInHierarchy())
            sound = v->soundButton.Get();
    ASSERT_NE(sound, nullptr);
    const engine::Rect r = sound->Object().Get<engine::RectTransform>()->WorldRect();
    auto clicks = [&] {
        int n = 0;
        for (const engine::AudioEvent& e : Recorder().Played())
            n += e.clip == "Click" && e.volume > 0.0f ? 1 : 0;
        return n;
    };

    headless->Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    Run(30);
    ASSERT_FALSE(Values::soundOn);
    EXPECT_EQ(clicks(), 0) << "switched off: not even its own click";
    headless->Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    Run(30);
    ASSERT_TRUE(Values::soundOn);
    EXPECT_EQ(clicks(), 1) << "switched on: its click is the first thing heard";
}

TEST_F(SoundMix, EnginesFallSilentWhileTheRaceStandsStillAndFarOpponentsAreNotHeard)
{
    Boot(2); // four racers
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    headless->Press({360, 400});
    Run(60);
    EngineSound& mine = *MyCar().Object().GetInChildren<EngineSound>();
    ASSERT_GT(mine.Source().volume, 0.0f);
    Engine().time.timeScale = 0.0f;
    Run(2);
    for (const engine::Ref<PlayerScript>& racer : GameManager::scr->GetPlayers())
        EXPECT_EQ(racer->follow->Object().GetInChildren<EngineSound>()->Source().volume, 0.0f);
    Engine().time.timeScale = 1.0f;
    Run(30);
    EXPECT_GT(mine.Source().volume, 0.0f);

    // The player stops; an opponent drives on and is heard less and less, then not at all.
    headless->Release({360, 400});
    FollowScript& theirs = *GameManager::scr->GetPlayers()[1]->follow;
    const EngineSound& hum = *theirs.Object().GetInChildren<EngineSound>();
    auto apart = [&] { return glm::distance(theirs.GetPosition(), MyCar().GetPosition()); };
    ASSERT_TRUE(headless->RunUntil([&] { return apart() > 20.0f; }, 600));
    const float nearer = hum.Source().volume;
    EXPECT_GT(nearer, 0.0f);
    ASSERT_TRUE(headless->RunUntil([&] { return apart() > 40.0f; }, 600));
    EXPECT_LT(hum.Source().volume, nearer);
    ASSERT_TRUE(headless->RunUntil([&] { return apart() > EngineSound::farAway + 5.0f; }, 900));
    Run(30);
    EXPECT_EQ(hum.Source().volume, 0.0f);
}

TEST_F(SoundMix, TheLoopsStartAgainOnANewSoundDevice)
{
    // The window opens its sound device after its first picture; whatever started before is stopped then.
    Boot(0);
    StartLevel();
    DrawIntoTheEnd();
    RunUntilGo();
    Engine().GetSystem<engine::AudioSystem>().SetDevice(std::make_unique<engine::HeadlessAudioDevice>());
    Run(2);
    EXPECT_EQ(Starts("Music"), 1);
    EXPECT_EQ(Starts("Engine"), 2);
}
