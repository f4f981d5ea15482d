#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/headless/HeadlessEngine.h"
#include "engine/device/OpenAlDevice.h"
#include "support/TempDir.h"

// These tests play through a real OpenAL Soft device whose output is its file writer, then read the
// written sound back. OpenAL reads its configuration once, at the first call in the program, so the
// driver and the file are chosen before any test runs.

namespace {

constexpr int rate = 44100;              // Hz, of the clips and of the written file
constexpr float silence = 1.0e-4f;       // |sample| at or below this is silent
constexpr int64_t gapFrames = rate / 50; // 20 ms of silence end a sound (zero crossings do not)

class WaveOutput : public ::testing::Environment
{
public:
    static std::string file;

    void SetUp() override
    {
        dir = std::make_unique<testsupport::TempDir>();
        file = (dir->Path() / "out.wav").string();
        const std::string conf = (dir->Path() / "alsoft.conf").string();
        std::ofstream(conf) << "[general]\nfrequency = " << rate
                            << "\nchannels = stereo\nsample-type = float32\n[wave]\nfile = " << file << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    void TearDown() override { dir.reset(); }

private:
    std::unique_ptr<testsupport::TempDir> dir;
};
std::string WaveOutput::file;
::testing::Environment* const waveOutput = ::testing::AddGlobalTestEnvironment(new WaveOutput);

// What the file writer wrote: the level of each frame (the louder channel).
struct Wave
{
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> level; // |sample|, per frame
    std::string error;        // why the file could not be read
};

uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

Wave ReadWave(const std::string& path)
{
    Wave w;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    {
        w.error = "not a RIFF/WAVE file (" + std::to_string(b.size()) + " bytes)";
        return w;
    }
    int format = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= b.size())
    {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const size_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= b.size())
        {
            format = static_cast<int>(Le(b, body, 2));
            w.channels = static_cast<int>(Le(b, body + 2, 2));
            w.sampleRate = static_cast<int>(Le(b, body + 4, 4));
            bits = static_cast<int>(Le(b, body + 14, 2));
            if (format == 0xFFFE && body + 26 <= b.size())
                format = static_cast<int>(Le(b, body + 24, 2)); // the sub-format GUID starts with the tag
        }
        else if (id == "data")
        {
            if (w.channels <= 0 || (format == 3 ? bits != 32 : (format != 1 || bits != 16)))
            {
                w.error = "unexpected sample format " + std::to_string(format) + "/" + std::to_string(bits);
                return w;
            }
            if (size == 0 || body + size > b.size())
            {
                w.error = "data size " + std::to_string(size) + " not written (file not finished?)";
                return w;
            }
            const size_t frameBytes = static_cast<size_t>(w.channels * bits / 8);
            for (size_t f = body; f + frameBytes <= body + size; f += frameBytes)
            {
                float loudest = 0.0f;
                for (int c = 0; c < w.channels; ++c)
                {
                    const size_t s = f + static_cast<size_t>(c * bits / 8);
                    float v = 0.0f;
                    if (format == 3)
                    {
                        const uint32_t raw = Le(b, s, 4);
                        std::memcpy(&v, &raw, sizeof v);
                    }
                    else
                        v = static_cast<float>(static_cast<int16_t>(Le(b, s, 2))) / 32768.0f;
                    loudest = std::max(loudest, std::fabs(v));
                }
                w.level.push_back(loudest);
            }
            return w;
        }
        at = body + size + (size & 1);
    }
    w.error = "no data chunk";
    return w;
}

// A stretch of sound between silences, in frames of the file.
struct Burst
{
    int64_t begin = 0;
    int64_t end = 0;
    int64_t Length() const { return end - begin; }
};

std::vector<Burst> Bursts(const Wave& w)
{
    std::vector<Burst> out;
    for (int64_t i = 0; i < static_cast<int64_t>(w.level.size()); ++i)
    {
        if (w.level[static_cast<size_t>(i)] <= silence)
            continue;
        if (!out.empty() && i - out.back().end <= gapFrames)
            out.back().end = i + 1;
        else
            out.push_back(Burst{i, i + 1});
    }
    return out;
}

float Peak(const Wave& w, int64_t begin, int64_t end)
{
    float peak = 0.0f;
    for (int64_t i = std::max<int64_t>(0, begin); i < std::min<int64_t>(end, w.level.size()); ++i)
        peak = std::max(peak, w.level[static_cast<size_t>(i)]);
    return peak;
}

std::shared_ptr<engine::AudioClip> Tone(const char* name, float hz, float seconds, float amplitude = 0.3f)
{
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
    return std::make_shared<engine::AudioClip>(name, rate, 1, std::move(s));
}

// A headless engine whose sound goes to the OpenAL file writer.
class OpenAlWave : public ::testing::Test
{
protected:
    engine::HeadlessEngine headless;
    engine::AudioSource& source = headless.ActiveScene().Create("Speaker").Add<engine::AudioSource>();
    engine::OpenAlDevice* device = nullptr;

    engine::AudioSystem& Audio() { return headless.GetEngine().GetSystem<engine::AudioSystem>(); }

    void SetUp() override
    {
        std::string error;
        std::unique_ptr<engine::OpenAlDevice> opened = engine::OpenAlDevice::Open(&error);
        if (!opened)
            GTEST_SKIP() << "OpenAL file writer not available: " << error;
        device = opened.get();
        Audio().SetDevice(std::move(opened));
    }

    // The file writer plays at the pace of a sound card, so frames are run in real time.
    bool RunRealTime(const std::function<bool()>& done, double maxSeconds)
    {
        constexpr double step = 1.0 / 60.0;
        for (double t = 0.0; t < maxSeconds; t += step)
        {
            if (done())
                return true;
            headless.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(step * 1e6)));
        }
        return done();
    }
    void RunFor(double seconds)
    {
        RunRealTime([] { return false; }, seconds);
    }
    bool RunUntilQuiet(double maxSeconds)
    {
        const bool quiet = RunRealTime([this] { return !source.IsPlaying(); }, maxSeconds);
        RunFor(0.1); // the writer's last periods of silence
        return quiet;
    }
    // Closes the device (which finishes the file) and reads what it wrote.
    Wave Finish()
    {
        device = nullptr;
        Audio().SetDevice(std::make_unique<engine::HeadlessAudioDevice>());
        return ReadWave(WaveOutput::file);
    }
};

TEST_F(OpenAlWave, OneShotIsHeardForTheLengthOfItsClip)
{
    RunFor(0.05);
    source.PlayOneShot(Tone("beep", 440.0f, 0.25f), 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_TRUE(RunUntilQuiet(2.0)) << "the voice never finished";
    EXPECT_EQ(Audio().VoiceCount(), 0);

    const Wave w = Finish();
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.sampleRate, rate);
    const std::vector<Burst> bursts = Bursts(w);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].Length(), rate / 4, rate / 100);
    // 0.3 × 0.5 before panning a mono clip to two speakers.
    const float peak = Peak(w, bursts[0].begin, bursts[0].end);
    EXPECT_GT(peak, 0.05f);
    EXPECT_LT(peak, 0.2f);
}

TEST_F(OpenAlWave, OverlappingOneShotsOnOneSourceBothSound)
{
    // Two pitches, so the second cannot cancel the first whatever their phases.
    source.PlayOneShot(Tone("engine", 440.0f, 0.6f));
    RunFor(0.15);
    source.PlayOneShot(Tone("horn", 660.0f, 0.2f));
    ASSERT_TRUE(RunUntilQuiet(3.0));

    const Wave w = Finish();
    ASSERT_EQ(w.error, "");
    const std::vector<Burst> bursts = Bursts(w);
    ASSERT_EQ(bursts.size(), 1u);
    const Burst& b = bursts[0];
    EXPECT_NEAR(b.Length(), rate * 6 / 10, rate / 100) << "the second one-shot cut the first";

    // The level in 10 ms windows: the first alone, then louder while both sound, for the horn's length.
    const int64_t window = rate / 100;
    const float alone = Peak(w, b.begin + window, b.begin + 3 * window);
    int64_t louder = 0;
    for (int64_t at = b.begin; at + window <= b.end; at += window)
        if (Peak(w, at, at + window) > 1.3f * alone)
            louder += window;
    EXPECT_NEAR(louder, rate / 5, rate / 50);
}

TEST_F(OpenAlWave, PitchTwoEndsAClipInHalfTheTime)
{
    const std::shared_ptr<engine::AudioClip> tone = Tone("idle", 330.0f, 0.4f);
    std::vector<int64_t> lengths;
    for (float pitch : {1.0f, 2.0f})
    {
        source.pitch = pitch;
        source.PlayOneShot(tone);
        ASSERT_TRUE(RunUntilQuiet(2.0));
    }
    const Wave w = Finish();
    ASSERT_EQ(w.error, "");
    const std::vector<Burst> bursts = Bursts(w);
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_NEAR(bursts[0].Length(), rate * 4 / 10, rate / 100);
    EXPECT_NEAR(bursts[1].Length(), rate * 2 / 10, rate / 100);
}

TEST_F(OpenAlWave, PitchChangeReachesAVoiceAlreadyPlaying)
{
    source.clip = Tone("motor", 330.0f, 0.6f);
    source.Play();
    RunFor(0.2);
    source.pitch = 2.0f; // the last 0.4 s of the clip now take 0.2 s
    ASSERT_TRUE(RunUntilQuiet(2.0));

    const Wave w = Finish();
    ASSERT_EQ(w.error, "");
    const std::vector<Burst> bursts = Bursts(w);
    ASSERT_EQ(bursts.size(), 1u);
    // Where the change lands depends on the writer's pace; all but the first period of it is faster.
    EXPECT_LT(bursts[0].Length(), rate * 5 / 10);
    EXPECT_GT(bursts[0].Length(), rate * 3 / 10);
}

TEST_F(OpenAlWave, SoundStartedInTheBackgroundWaitsForTheReturn)
{
    Audio().PauseAll();
    source.PlayOneShot(Tone("beep", 440.0f, 0.2f));
    RunFor(0.3);
    EXPECT_TRUE(source.IsPlaying()) << "a voice waiting for the return counts as finished";
    Audio().ResumeAll();
    ASSERT_TRUE(RunUntilQuiet(2.0));

    const Wave w = Finish();
    ASSERT_EQ(w.error, "");
    const std::vector<Burst> bursts = Bursts(w);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_GT(bursts[0].begin, rate / 5) << "heard while in the background";
    EXPECT_NEAR(bursts[0].Length(), rate / 5, rate / 100);
}

TEST_F(OpenAlWave, HeldVoicesStayHeldThroughTheBackgroundWhileNewOnesPlay)
{
    source.clip = Tone("music", 330.0f, 0.4f);
    source.Play();
    RunFor(0.1);
    Audio().HoldVoices(); // the pause panel opens
    source.PlayOneShot(Tone("click", 880.0f, 0.1f));
    RunFor(0.3);
    Audio().PauseAll(); // the app goes away and comes back behind the panel
    Audio().ResumeAll();
    RunFor(0.3);
    EXPECT_TRUE(source.IsPlaying()) << "a held voice is not over";
    Audio().ReleaseVoices();
    ASSERT_TRUE(RunUntilQuiet(2.0));

    const Wave w = Finish();
    ASSERT_EQ(w.error, "");
    const std::vector<Burst> bursts = Bursts(w);
    // The music, the click right after it, a long silence, then the music's rest; under load the mixer may
    // leave short gaps inside the two stretches, so they are told apart by the longest silence.
    ASSERT_GE(bursts.size(), 2u);
    size_t held = 1; // the burst after the longest silence
    for (size_t i = 2; i < bursts.size(); ++i)
        if (bursts[i].begin - bursts[i - 1].end > bursts[held].begin - bursts[held - 1].end)
            held = i;
    // 0.5 s by the clock; the wave writer keeps its own pace under load
    EXPECT_GT(bursts[held].begin - bursts[held - 1].end, rate / 4)
        << "silent while held, the return included";
    EXPECT_NEAR(bursts[held - 1].end - bursts[0].begin, rate * 2 / 10, rate / 25)
        << "the music, then the click";
    EXPECT_NEAR(bursts.back().end - bursts[held].begin, rate * 3 / 10, rate / 50)
        << "the music's rest, from where it stood";
}

TEST_F(OpenAlWave, MutedSystemWritesSilence)
{
    Audio().SetMuted(true);
    source.clip = Tone("music", 440.0f, 0.3f);
    source.Play();
    source.PlayOneShot(Tone("beep", 880.0f, 0.3f));
    RunFor(0.4);

    const Wave w = Finish();
    ASSERT_EQ(w.error, "");
    ASSERT_GT(w.level.size(), static_cast<size_t>(rate / 5)) << "the device wrote too little to tell";
    EXPECT_LE(Peak(w, 0, static_cast<int64_t>(w.level.size())), silence);
}

} // namespace
