/*
 * Checks how the sound manager limits repeats and handles delayed plays. A table of silent clips
 * is built in code, static PlaySound calls go in, and the recorded "sound" events show what was
 * really played. Each type has its own block of 0.08 s, counted in game time, so the tests step
 * frames of 1/60 s and look just before and just after a limit.
 */
#include "RaceFixture.h"

#include "engine/audio/SoundSynth.h"
#include "engine/scene/SceneObject.h"
#include "game/race/SoundManager.h"

namespace {

using Sound = SoundManager::SoundType;

// A full table of short silent clips, except that `ShieldBroken` has none.
SoundManager& BuildManager(engine::Scene& scene)
{
    scene.BeginBuild();
    auto& manager = scene.Create("SoundManager").Add<SoundManager>();
    // Relies on the sound types having the values 0 to 5 without a gap.
    for (int i = 0; i < 6; ++i)
    {
        SoundManager::Sounds entry;
        entry.sound = static_cast<Sound>(i);
        entry.soundName = SoundManager::Name(entry.sound);
        if (entry.sound != Sound::ShieldBroken)
            entry.audioClip = {engine::SoundSynth::Silence(entry.soundName, 0.05f)};
        manager.sounds.push_back(entry);
    }
    scene.EndBuild();
    return manager;
}

} // namespace

class SoundManagerTest : public RaceFixture
{
protected:
    SoundManagerTest() : manager(BuildManager(Scene()))
    {
        // One frame for set-up and five of 1/60 s make 0.083 s, just past the block.
        Run(6); // set-up, then the first 0.08 s in which every type is blocked
        engine::EventLog::ClearRecorded();
    }
    SoundManager& manager;
};

using SoundManagerStart = RaceFixture;

// Uses the plain fixture, because SoundManagerTest lets the first block run out before a test
// begins.
TEST_F(SoundManagerStart, EveryTypeIsBlockedForItsFirstEightyMilliseconds)
{
    SoundManager& fresh = BuildManager(Scene());
    Run(1);
    SoundManager::PlaySound(Sound::GO, 1, 1, 0);
    EXPECT_TRUE(Events("sound").empty());
    Run(5);
    EXPECT_TRUE(fresh.CanPlay(Sound::GO));
}

TEST_F(SoundManagerTest, ATypePlaysOncePerBlockAndOtherTypesStayFree)
{
    SoundManager::PlaySound(Sound::Crash, 1, 1, 0);
    SoundManager::PlaySound(Sound::Crash, 1, 1, 0);
    SoundManager::PlaySound(Sound::SpeedItem, 1, 1, 0);
    // Three calls but two events: the second Crash falls into the block that the first one
    // started.
    EXPECT_EQ(Events("sound").size(), 2u);

    // Free again on the first frame at or past 0.08 s: 4 frames are 0.067 s, 5 are 0.083 s.
    Run(4);
    EXPECT_FALSE(manager.CanPlay(Sound::Crash));
    SoundManager::PlaySound(Sound::Crash, 1, 1, 0);
    EXPECT_EQ(Events("sound").size(), 2u);
    Run(1);
    EXPECT_TRUE(manager.CanPlay(Sound::Crash));
    SoundManager::PlaySound(Sound::Crash, 1, 1, 0);
    EXPECT_EQ(Events("sound").size(), 3u);
}

TEST_F(SoundManagerTest, ATypeWithoutClipsPlaysNothingButIsBlocked)
{
    SoundManager::PlaySound(Sound::ShieldBroken, 1, 1, 0);
    EXPECT_TRUE(Events("sound").empty());
    EXPECT_FALSE(manager.CanPlay(Sound::ShieldBroken));
}

TEST_F(SoundManagerTest, ADelayedPlaySoundsLaterWhateverPlayedMeanwhile)
{
    SoundManager::PlaySound(Sound::GO, 1, 1.5f, 0.5f);
    EXPECT_TRUE(manager.CanPlay(Sound::GO)); // waiting does not block the type
    SoundManager::PlaySound(Sound::GO, 1, 1, 0);
    ASSERT_EQ(Events("sound").size(), 1u);
    // 0.5 s is 30 frames, so the sound must still be waiting after 29 and have played after 31.
    Run(29);
    EXPECT_EQ(Events("sound").size(), 1u);
    Run(2);
    const std::vector<std::string> played = Events("sound");
    ASSERT_EQ(played.size(), 2u);
    // The pitch tells the two GO plays apart: 1.5 belongs to the delayed call, 1 to the immediate
    // one.
    EXPECT_NE(played[1].find("\"pitch\":1.5"), std::string::npos) << played[1];
}

TEST_F(SoundManagerTest, StoppedTimeKeepsTypesBlockedAndDelayedPlaysWaiting)
{
    SoundManager::PlaySound(Sound::Countdown, 1, 1, 0);
    SoundManager::PlaySound(Sound::Crash, 1, 1, 0.1f);
    Engine().time.timeScale = 0.0f;
    // A second of frames is far longer than the 0.08 s block and the 0.1 s delay, so both would
    // have run out if they ignored the time scale.
    Run(60);
    EXPECT_FALSE(manager.CanPlay(Sound::Countdown));
    EXPECT_EQ(Events("sound").size(), 1u);
    Engine().time.timeScale = 1.0f;
    // Ten frames are 0.167 s of game time, enough for both the block and the delay to end.
    Run(10);
    EXPECT_TRUE(manager.CanPlay(Sound::Countdown));
    EXPECT_EQ(Events("sound").size(), 2u);
}
