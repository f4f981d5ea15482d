/*
 * Measures generated 16-bit samples instead of comparing them with stored sound: zero crossings
 * stand for pitch, the largest sample for volume, and the two ends for the envelope. Whole buffers
 * are compared only to show that noise repeats for a seed. No engine is needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Assert.h"

namespace {

// Counts sign changes between neighbouring samples from index from up to, but not including, to,
// which must not exceed the size. Zero counts as positive.
int Crossings(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return n;
}

TEST(SoundSynth, ToneHasItsPitchLengthAndEnvelope)
{
    auto clip = engine::SoundSynth::Make(
        "a440",
        {.startHz = 440, .endHz = 440, .seconds = 0.5f, .volume = 0.5f, .attack = 0.01f, .release = 0.1f});
    ASSERT_EQ(clip->SampleRate(), 44100);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    // The window covers 0.1 s to 0.2 s, after the attack has ended at 0.01 s and before the
    // release begins at 0.4 s.
    const std::vector<int16_t>& s = clip->Samples16();
    // 440 Hz: two zero crossings per cycle, 44 cycles in a tenth of a second.
    EXPECT_NEAR(Crossings(s, 4410, 8820), 88, 1);
    EXPECT_LT(std::abs(s[0]), 200) << "the attack starts from silence";
    EXPECT_LT(std::abs(s.back()), 200) << "the release ends in silence";
    int peak = 0;
    for (int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Volume 0.5 of the 16-bit full scale is about 16384.
    EXPECT_NEAR(peak, 16384, 200);
}

TEST(SoundSynth, SweepRisesAndLayersMixWithTheirDelays)
{
    auto sweep = engine::SoundSynth::Make("up", {.startHz = 200, .endHz = 2000, .seconds = 1.0f});
    const std::vector<int16_t>& s = sweep->Samples16();
    // Compares the last tenth of a second with the first. A factor of four leaves room, as the
    // pitch rises tenfold over the whole sweep.
    EXPECT_GT(Crossings(s, 39690, 44100), 4 * Crossings(s, 0, 4410));

    auto two = engine::SoundSynth::Mix("go", {{.seconds = 0.1f}, {.seconds = 0.2f, .delay = 0.3f}});
    // The length is the latest end of any layer: 0.3 s delay + 0.2 s = 0.5 s. The sample at 0.2 s
    // lies after the first layer and before the second.
    EXPECT_FLOAT_EQ(two->Length(), 0.5f);
    EXPECT_EQ(two->Samples16()[static_cast<size_t>(0.2 * 44100)], 0) << "silence between the layers";
}

TEST(SoundSynth, NoiseIsTheSameForTheSameSeed)
{
    const engine::SynthDef def{.waveform = engine::Waveform::Noise, .seconds = 0.05f, .seed = 9};
    engine::SynthDef other = def;
    other.seed = 10;
    EXPECT_EQ(engine::SoundSynth::Make("a", def)->Samples16(),
              engine::SoundSynth::Make("b", def)->Samples16());
    EXPECT_NE(engine::SoundSynth::Make("a", def)->Samples16(),
              engine::SoundSynth::Make("c", other)->Samples16());
}

TEST(AudioClip, RejectsAMalformedBuffer)
{
    // Three samples cannot be split evenly over two channels, and a sample rate of 0 would give no
    // length.
    EXPECT_THROW(engine::AudioClip("odd", 44100, 2, std::vector<int16_t>{1, 2, 3}), engine::AssertionFailed);
    EXPECT_THROW(engine::AudioClip("rate", 0, 1, std::vector<float>{0.0f}), engine::AssertionFailed);
    // 100 samples over two channels are 50 per channel, which last 0.5 s at a rate of 100.
    EXPECT_FLOAT_EQ(engine::AudioClip("st", 100, 2, std::vector<float>(100, 0.0f)).Length(), 0.5f);
}

} // namespace
