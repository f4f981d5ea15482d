/*
 * Builds mono 16-bit clips by computing waveforms. Make passes its one layer to Mix, which has
 * Render add each layer into a shared float buffer and then ToClip turn the sum into samples.
 * Layers may pass full level while they are summed, since clipping is left to the last step. Noise
 * comes from a generator seeded afresh for each layer, so one layer's noise does not depend on the
 * others.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Random.h"

namespace engine {
namespace {
constexpr double twoPi = 6.283185307179586;

// Adds one layer into `mix` (float samples at `sampleRate`).
void Render(const SynthDef& def, int sampleRate, std::vector<float>& mix)
{
    const int64_t start = static_cast<int64_t>(std::llround(static_cast<double>(def.delay) * sampleRate));
    const int64_t count = static_cast<int64_t>(std::llround(static_cast<double>(def.seconds) * sampleRate));
    if (count <= 0)
        return;
    // Only a layer that ends later than those before it grows the buffer; the added frames start
    // silent.
    if (static_cast<int64_t>(mix.size()) < start + count)
        mix.resize(static_cast<size_t>(start + count), 0.0f);

    Random noise(def.seed);
    const bool exponential = def.startHz > 0.0f && def.endHz > 0.0f;
    // No attack or release (0 s) leaves the layer at full level from its first frame to its last.
    const double attackFrames = std::max(1.0, static_cast<double>(def.attack) * sampleRate);
    const double releaseFrames = std::max(1.0, static_cast<double>(def.release) * sampleRate);
    // One-pole low-pass: y += a * (x - y), a from the cut-off.
    const double a = def.lowPassHz > 0.0f ? 1.0 - std::exp(-twoPi * def.lowPassHz / sampleRate) : 1.0;
    double phase = 0.0; // cycles, 0..1
    double filtered = 0.0;
    for (int64_t i = 0; i < count; ++i)
    {
        const double u = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        // From 200 to 800 Hz the exponential sweep passes 400 Hz halfway, the linear one 500 Hz.
        const double hz = exponential
                              ? def.startHz * std::pow(static_cast<double>(def.endHz) / def.startHz, u)
                              : def.startHz + (def.endHz - def.startHz) * u;
        double x = 0.0;
        switch (def.waveform)
        {
        case Waveform::Sine:
            x = std::sin(twoPi * phase);
            break;
        case Waveform::Square:
            x = phase < 0.5 ? 1.0 : -1.0;
            break;
        case Waveform::Triangle:
            x = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
            break;
        case Waveform::Saw:
            x = 2.0 * phase - 1.0;
            break;
        case Waveform::Noise:
            x = noise.Range(-1.0f, 1.0f);
            break;
        }
        // The phase is summed frame by frame rather than computed from the time, so a changing
        // frequency bends the wave without jumps.
        phase += hz / sampleRate;
        phase -= std::floor(phase);

        filtered += a * (x - filtered);
        // With a 4-frame attack the level climbs 0.25, 0.5, 0.75, 1; the last frame of the release
        // sits at 1 / releaseFrames, not 0. Taking the smallest lets the two ramps cross in a
        // short layer.
        double envelope = std::min({1.0, (static_cast<double>(i) + 1.0) / attackFrames,
                                    static_cast<double>(count - i) / releaseFrames});
        if (def.tremoloHz > 0.0f)
        {
            // The cosine starts at 1, so the layer begins undipped; a depth of 0.4 takes the level
            // down to 0.6 at its lowest.
            const double wobble = std::cos(twoPi * def.tremoloHz * static_cast<double>(i) / sampleRate);
            envelope *= 1.0 - def.tremoloDepth * 0.5 * (1.0 - wobble);
        }
        mix[static_cast<size_t>(start + i)] += static_cast<float>(filtered * envelope * def.volume);
    }
}

std::shared_ptr<AudioClip> ToClip(std::string name, const std::vector<float>& mix, int sampleRate)
{
    std::vector<int16_t> pcm(mix.size());
    // Clamping first keeps the product inside int16_t: a sum of 1.5 would otherwise give about
    // 49150.
    for (size_t i = 0; i < mix.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::move(pcm));
}
} // namespace

std::shared_ptr<AudioClip> SoundSynth::Make(std::string name, const SynthDef& def, int sampleRate)
{
    return Mix(std::move(name), {def}, sampleRate);
}

std::shared_ptr<AudioClip> SoundSynth::Mix(std::string name, const std::vector<SynthDef>& layers,
                                           int sampleRate)
{
    ENGINE_ASSERT(sampleRate > 0, "SoundSynth: sample rate must be positive");
    std::vector<float> mix;
    for (const SynthDef& layer : layers)
        Render(layer, sampleRate, mix);
    return ToClip(std::move(name), mix, sampleRate);
}

// A length of 0 s gives a clip with no frames.
std::shared_ptr<AudioClip> SoundSynth::Silence(std::string name, float seconds, int sampleRate)
{
    ENGINE_ASSERT(sampleRate > 0 && seconds >= 0.0f, "SoundSynth::Silence: rate > 0 and seconds >= 0");
    const auto frames = static_cast<size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::vector<int16_t>(frames, 0));
}

} // namespace engine
