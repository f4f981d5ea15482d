/*
 * Builds immutable sound clips from 16-bit or float samples and works out their length. Each
 * constructor fills one of the two sample vectors, and isFloat tells Frames which one to count.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>

#include "engine/core/Assert.h"

namespace engine {
namespace {
uint64_t NextClipId()
{
    // Starts at 1, so 0 is not handed out; the atomic counter keeps ids distinct across threads.
    static std::atomic<uint64_t> next{1};
    return next++;
}

void CheckFormat(const std::string& name, int sampleRate, int channels, size_t sampleCount)
{
    ENGINE_ASSERT(sampleRate > 0, "AudioClip \"" + name + "\": sample rate must be positive");
    ENGINE_ASSERT(channels == 1 || channels == 2, "AudioClip \"" + name + "\": 1 or 2 channels");
    // The channel check comes first because zero channels would divide by zero here.
    ENGINE_ASSERT(sampleCount % static_cast<size_t>(channels) == 0,
                  "AudioClip \"" + name + "\": stereo samples come in pairs (interleaved left, right)");
}
} // namespace

AudioClip::AudioClip(std::string clipName, int rate, int channelCount, std::vector<int16_t> samples)
    : name(std::move(clipName)), sampleRate(rate), channels(channelCount), isFloat(false),
      samples16(std::move(samples)), id(NextClipId())
{
    // Reads the members, since the parameters were moved from.
    CheckFormat(name, sampleRate, channels, samples16.size());
}

AudioClip::AudioClip(std::string clipName, int rate, int channelCount, std::vector<float> samples)
    : name(std::move(clipName)), sampleRate(rate), channels(channelCount), isFloat(true),
      samplesFloat(std::move(samples)), id(NextClipId())
{
    CheckFormat(name, sampleRate, channels, samplesFloat.size());
}

int64_t AudioClip::Frames() const
{
    const size_t count = isFloat ? samplesFloat.size() : samples16.size();
    // Six stereo samples make 3 frames.
    return static_cast<int64_t>(count / static_cast<size_t>(channels));
}

float AudioClip::Length() const
{
    // 66150 frames at 44100 per second give 1.5 s.
    return static_cast<float>(static_cast<double>(Frames()) / sampleRate);
}

} // namespace engine
