/*
 * Plays silent clips of known length through one source and checks the events that a recording
 * device logs: plays, stops, finishes, pitch and gain changes. Frames move the clock by 1/60 s, so
 * the time at which a clip must finish can be worked out from its length, pitch and pauses. Tests
 * act on the source, run frames where time matters, and then filter the recorded events by kind.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessEngine.h"

using engine::AudioEvent;

namespace {

// A headless engine with one audio source and the recorder that hears it.
class AudioSourceFixture : public ::testing::Test
{
protected:
    engine::HeadlessEngine headless;
    engine::AudioSource& source = headless.ActiveScene().Create("Speaker").Add<engine::AudioSource>();
    // Silence is enough, because the recorder logs events and times and only a clip's length
    // affects those.
    std::shared_ptr<engine::AudioClip> oneSecond = engine::SoundSynth::Silence("beep", 1.0f);
    std::shared_ptr<engine::AudioClip> halfSecond = engine::SoundSynth::Silence("blip", 0.5f);

    engine::AudioSystem& Audio() { return headless.GetEngine().GetSystem<engine::AudioSystem>(); }
    // Dereferences the pointer unchecked, so it needs an audio system that runs on the recording
    // device.
    engine::HeadlessAudioDevice& Recorder() { return *Audio().Recorder(); }
    // Returns a copy in recorded order. It does not grow with later events, so tests must call it
    // again after each further action.
    std::vector<AudioEvent> Events(AudioEvent::Kind kind)
    {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : Recorder().events)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }
};

TEST_F(AudioSourceFixture, RecorderRecordsWhatPlayedWhenAndHow)
{
    // Three frames first, so that the recorded frame and time differ from their starting zeros.
    headless.RunFrames(3);
    source.volume = 0.5f;
    source.pitch = 1.25f;
    source.PlayOneShot(oneSecond, 0.8f);

    const std::vector<AudioEvent> played = Recorder().Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "beep");
    EXPECT_EQ(played[0].source, "Speaker");
    EXPECT_EQ(played[0].frame, 3);
    EXPECT_DOUBLE_EQ(played[0].time, 3.0 / 60.0);
    EXPECT_FLOAT_EQ(played[0].volume, 0.4f); // source volume x one-shot scale
    EXPECT_FLOAT_EQ(played[0].pitch, 1.25f);
    EXPECT_FALSE(played[0].loop);
}

TEST_F(AudioSourceFixture, OneShotsOverlapOnTheSameSource)
{
    source.PlayOneShot(oneSecond);
    headless.RunFrames(30);
    source.PlayOneShot(oneSecond);
    headless.RunFrames(1);

    // After 31 frames the first clip has played about 0.52 s of its 1 s, so both must still be
    // sounding.
    EXPECT_EQ(Recorder().Played().size(), 2u);
    EXPECT_EQ(Recorder().SoundingCount(), 2);
    EXPECT_TRUE(Events(AudioEvent::Kind::Stop).empty()) << "a new one-shot must not cut the one before";
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceFixture, PitchChangeReachesAOneShotStillSounding)
{
    source.PlayOneShot(oneSecond); // t = 0, pitch 1
    headless.RunFrames(30);        // t = 0.5: half of it played
    source.pitch = 2.0f;
    // No frame runs between the pitch change and the check, so this call itself must pass the new
    // pitch on to the voice already sounding, as well as use it for the new one.
    source.PlayOneShot(halfSecond);

    const std::vector<AudioEvent> changes = Events(AudioEvent::Kind::Pitch);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].clip, "beep");
    EXPECT_FLOAT_EQ(changes[0].pitch, 2.0f);
    EXPECT_DOUBLE_EQ(changes[0].time, 0.5);
    EXPECT_FLOAT_EQ(Recorder().Played()[1].pitch, 2.0f);

    headless.RunFrames(30);
    // The first: 0.5 s left at double speed ends at 0.75 s; the second lasts 0.5 s / 2.
    const std::vector<AudioEvent> finished = Events(AudioEvent::Kind::Finish);
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_NEAR(finished[0].time, 0.75, 1e-9);
    EXPECT_NEAR(finished[1].time, 0.75, 1e-9);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Audio().VoiceCount(), 0);
}

TEST_F(AudioSourceFixture, PitchSetBetweenPlaysReachesLiveVoicesByTheEndOfTheFrame)
{
    source.clip = oneSecond;
    source.loop = true;
    source.Play();
    headless.RunFrames(1);
    source.pitch = 0.5f;
    // No play call follows the pitch change here, so it is the frame's own update that brings the
    // looping voice up to date, in frame 2.
    headless.RunFrames(1);

    const std::vector<AudioEvent> changes = Events(AudioEvent::Kind::Pitch);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].frame, 2);
    EXPECT_FLOAT_EQ(changes[0].pitch, 0.5f);
}

TEST_F(AudioSourceFixture, PlayRestartsItsClipButLeavesOneShotsAndStopCutsAll)
{
    source.clip = oneSecond;
    source.Play();
    source.PlayOneShot(halfSecond);
    headless.RunFrames(6);
    source.Play(); // cuts the first Play voice only

    std::vector<AudioEvent> stops = Events(AudioEvent::Kind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].clip, "beep");
    // The restarted clip and the untouched one-shot.
    EXPECT_EQ(Recorder().SoundingCount(), 2);

    source.Stop();
    // One stop from the restart plus two for the voices that were still sounding.
    EXPECT_EQ(Events(AudioEvent::Kind::Stop).size(), 3u);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceFixture, SoundSwitchDropsOneShotsAndSilencesLoopsUntilBack)
{
    source.clip = oneSecond;
    source.loop = true;
    source.Play();
    // Muting sets the gain of the live loop to 0 but does not stop it, so no play event is needed
    // to bring it back.
    Audio().SetMuted(true);
    source.PlayOneShot(halfSecond);

    EXPECT_EQ(Recorder().Played().size(), 1u) << "a one-shot while muted is dropped";
    std::vector<AudioEvent> gains = Events(AudioEvent::Kind::Gain);
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_FLOAT_EQ(gains[0].volume, 0.0f);

    // Two seconds is twice the clip's length, so only a loop that kept running can still be
    // playing.
    headless.RunFrames(120);
    EXPECT_TRUE(source.IsPlaying()) << "a loop goes on silently";
    Audio().SetMuted(false);
    // Fetched again, since the earlier vector is a snapshot. The second gain event restores the
    // full volume.
    gains = Events(AudioEvent::Kind::Gain);
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_FLOAT_EQ(gains[1].volume, 1.0f);
}

TEST_F(AudioSourceFixture, DisabledSourcePlaysNothingAndDisablingCutsItsVoices)
{
    source.PlayOneShot(oneSecond);
    source.SetEnabled(false);
    EXPECT_EQ(Events(AudioEvent::Kind::Stop).size(), 1u);

    engine::LogCapture log;
    // A disabled source refuses the play and logs a warning that names its object; the count of
    // plays stays at the one from before.
    source.PlayOneShot(oneSecond);
    EXPECT_EQ(Recorder().Played().size(), 1u);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "Speaker"), 1);
}

TEST_F(AudioSourceFixture, DestroyedSourceFallsSilent)
{
    source.PlayOneShot(oneSecond);
    engine::Destroy(source.Object());
    // The object goes at the end of this frame, and its voice with it. The source reference is
    // dead from here on, so only the recorder and the system are asked.
    headless.RunFrames(1);
    EXPECT_EQ(Recorder().SoundingCount(), 0);
    EXPECT_EQ(Audio().VoiceCount(), 0);
}

TEST_F(AudioSourceFixture, PausedTimeIsNotPlayed)
{
    source.PlayOneShot(oneSecond);
    headless.RunFrames(15); // 0.25 s played
    Audio().PauseAll();
    headless.RunFrames(120);
    EXPECT_TRUE(Events(AudioEvent::Kind::Finish).empty());
    Audio().ResumeAll(); // at 2.25 s
    // 0.75 s of the clip remain at 2.25 s, so it finishes at 3.0 s; these 60 frames run on to 3.25
    // s.
    headless.RunFrames(60);

    const std::vector<AudioEvent> finished = Events(AudioEvent::Kind::Finish);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_NEAR(finished[0].time, 135.0 / 60.0 + 0.75, 1e-9);
}

TEST_F(AudioSourceFixture, TimeScaleZeroDoesNotStopSound)
{
    headless.GetEngine().time.timeScale = 0.0f;
    source.PlayOneShot(halfSecond);
    // 31 frames are 0.517 s of real time, past the clip's 0.5 s, although scaled time has not
    // moved.
    headless.RunFrames(31);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceFixture, PlayOnAwakeStartsTheClipWhenEnabled)
{
    engine::SceneObject& obj = headless.ActiveScene().Create("Engine");
    // Inactive before the source is added, so the clip and the flag can be set before anything is
    // enabled. Activating the object then starts the clip at once, without a frame.
    obj.SetActive(false);
    auto& loopSource = obj.Add<engine::AudioSource>();
    loopSource.clip = oneSecond;
    loopSource.playOnAwake = true;
    EXPECT_TRUE(Recorder().Played().empty());
    obj.SetActive(true);
    ASSERT_EQ(Recorder().Played().size(), 1u);
    EXPECT_EQ(Recorder().Played()[0].source, "Engine");
}

} // namespace
