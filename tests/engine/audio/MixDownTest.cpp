#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/HeadlessAudioDevice.h"

// The headless device's mix-down, on clips at 1000 frames per second so that frame f of the mix is
// millisecond f of the clock. A voice's last frame may fall either side of its end (clip lengths are
// floats), so ends are looked at one frame off.

namespace {

constexpr int rate = 1000;

std::shared_ptr<engine::AudioClip> Level(const char* name, float level, int frames)
{
    return std::make_shared<engine::AudioClip>(name, rate, 1, std::vector<float>(frames, level));
}

// 0, 0.01, 0.02, ...: the level tells which frame of the clip was heard.
std::shared_ptr<engine::AudioClip> Ramp(const char* name, int frames)
{
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i)
        s[i] = static_cast<float>(i) / 100.0f;
    return std::make_shared<engine::AudioClip>(name, rate, 1, std::move(s));
}

engine::VoiceDef Def(std::shared_ptr<engine::AudioClip> clip, float gain, float pitch = 1.0f,
                     bool loop = false)
{
    return engine::VoiceDef{
        .clip = std::move(clip), .gain = gain, .pitch = pitch, .loop = loop, .source = "s"};
}

TEST(MixDown, VoicesSoundAtTheirTimeAndGainAndAddUpUnclipped)
{
    engine::HeadlessAudioDevice d;
    d.Advance(0.2, 12);
    d.CreateVoice(Def(Level("a", 0.5f, 100), 0.5f)); // 0.2 .. 0.3 s at 0.25
    d.Advance(0.25, 15);
    d.CreateVoice(Def(Level("b", 0.5f, 100), 1.0f)); // 0.25 .. 0.35 s at 0.5
    d.CreateVoice(Def(Level("b", 0.5f, 100), 1.0f));
    d.Advance(0.5, 30);

    const std::vector<float> mix = d.MixDown(rate);
    ASSERT_EQ(mix.size(), 500u);
    EXPECT_FLOAT_EQ(mix[199], 0.0f);
    EXPECT_FLOAT_EQ(mix[200], 0.25f);
    EXPECT_FLOAT_EQ(mix[260], 1.25f) << "a sum past full scale stays there, for the caller to see";
    EXPECT_FLOAT_EQ(mix[320], 1.0f);
    EXPECT_FLOAT_EQ(mix[349], 1.0f);
    EXPECT_FLOAT_EQ(mix[351], 0.0f);

    const std::vector<float> onlyA =
        d.MixDown(rate, [](const engine::AudioEvent& start) { return start.clip == "a"; });
    EXPECT_FLOAT_EQ(onlyA[260], 0.25f);
    EXPECT_FLOAT_EQ(onlyA[320], 0.0f);
}

TEST(MixDown, GainAndPitchChangesApplyFromTheirMoment)
{
    engine::HeadlessAudioDevice d;
    const engine::VoiceId v = d.CreateVoice(Def(Ramp("ramp", 100), 1.0f));
    d.Advance(0.02, 1);
    d.SetPitch(v, 2.0f); // from clip frame 20 on, two clip frames per millisecond
    d.Advance(0.03, 2);
    d.SetGain(v, 0.5f);
    d.Advance(0.2, 12);

    const std::vector<float> mix = d.MixDown(rate);
    EXPECT_NEAR(mix[10], 0.10f, 1e-5f);
    EXPECT_NEAR(mix[25], 0.30f, 1e-5f);        // 20 + 2 x 5
    EXPECT_NEAR(mix[35], 0.5f * 0.50f, 1e-5f); // 20 + 2 x 15, at half gain
    EXPECT_FLOAT_EQ(mix[61], 0.0f) << "the clip's 100 frames were over after 20 + 40 ms";
    EXPECT_TRUE(d.IsFinished(v));
}

TEST(MixDown, PausedTimeIsSilentAndALoopRunsUntilItIsDestroyed)
{
    engine::HeadlessAudioDevice d;
    const engine::VoiceId once = d.CreateVoice(Def(Ramp("ramp", 100), 1.0f));
    const engine::VoiceId loop = d.CreateVoice(Def(Level("hum", 0.1f, 30), 1.0f, 1.0f, true));
    d.Advance(0.05, 3);
    d.PauseAll();
    d.Advance(0.15, 9);
    d.ResumeAll();
    d.Advance(0.3, 18);
    d.DestroyVoice(loop);
    d.Advance(0.4, 24);

    const std::vector<float> mix = d.MixDown(rate);
    EXPECT_NEAR(mix[40], 0.40f + 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(mix[100], 0.0f) << "nothing sounds while paused";
    EXPECT_NEAR(mix[160], 0.60f + 0.1f, 1e-5f) << "the ramp goes on where it stopped";
    EXPECT_NEAR(mix[250], 0.1f, 1e-5f) << "the ramp is over; the loop goes round";
    EXPECT_FLOAT_EQ(mix[350], 0.0f);
    EXPECT_TRUE(d.IsFinished(once));
}

TEST(MixDown, AHeldVoiceStandsWhileTheOthersPlayOn)
{
    engine::HeadlessAudioDevice d;
    const engine::VoiceId held = d.CreateVoice(Def(Ramp("ramp", 100), 1.0f));
    const engine::VoiceId loop = d.CreateVoice(Def(Level("hum", 0.1f, 30), 1.0f, 1.0f, true));
    d.Advance(0.05, 3);
    d.PauseVoice(held);
    d.Advance(0.1, 6);
    d.PauseAll(); // the background does not wake a held voice
    d.ResumeAll();
    d.Advance(0.15, 9);
    d.ResumeVoice(held);
    d.Advance(0.2, 12);
    d.DestroyVoice(loop);

    const std::vector<float> mix = d.MixDown(rate);
    EXPECT_NEAR(mix[40], 0.40f + 0.1f, 1e-5f);
    EXPECT_NEAR(mix[120], 0.1f, 1e-5f) << "only the loop sounds while the ramp is held";
    EXPECT_NEAR(mix[160], 0.60f + 0.1f, 1e-5f) << "the ramp goes on where it stood";
    EXPECT_FALSE(d.IsFinished(held));
}

} // namespace
