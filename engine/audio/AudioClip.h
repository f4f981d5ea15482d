#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound in memory: interleaved PCM frames, 16-bit integers or 32-bit floats. Its samples never change
/// after construction, so a back end may upload them once and keep the buffer by Id().
class AudioClip
{
public:
    std::string name; ///< what recorders and logs show

    /// 16-bit samples, interleaved when `channels` is 2. Asserts on a rate <= 0, channels other than
    /// 1 or 2, or a sample count that is not a whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
    /// Float samples (nominally -1..1), interleaved when `channels` is 2.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    int SampleRate() const { return sampleRate; } ///< frames per second
    int Channels() const { return channels; }     ///< 1 mono, 2 stereo
    bool IsFloat() const { return isFloat; }
    const std::vector<int16_t>& Samples16() const { return samples16; }     ///< empty for a float clip
    const std::vector<float>& SamplesFloat() const { return samplesFloat; } ///< empty for a 16-bit clip
    int64_t Frames() const;                                                 ///< samples per channel
    float Length() const;                                                   ///< s at pitch 1
    uint64_t Id() const { return id; } ///< unique in the process, never reused

private:
    int sampleRate;
    int channels;
    bool isFloat;
    std::vector<int16_t> samples16;
    std::vector<float> samplesFloat;
    uint64_t id;
};

} // namespace engine
