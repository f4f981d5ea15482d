#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform
{
    Sine,
    Square,
    Triangle,
    Saw,
    Noise, ///< white noise from a seeded source: the same def gives the same samples
};

/// One voice of a synthesised sound: a waveform sweeping from startHz to endHz under a linear
/// attack/release envelope, optionally wobbling in level. The game ships no recorded sounds; its effects
/// are built from these. A layer with no attack, release or filter, whose frequencies and wobble make whole
/// cycles over its length, loops without a seam.
struct SynthDef
{
    Waveform waveform = Waveform::Sine;
    float startHz = 440.0f;    ///< Hz at the start (ignored by Noise)
    float endHz = 440.0f;      ///< Hz at the end; the sweep is exponential when both are > 0
    float seconds = 0.2f;      ///< s, length of this layer
    float delay = 0.0f;        ///< s of silence before it (layers of one sound start apart)
    float volume = 0.5f;       ///< peak amplitude, 0..1
    float attack = 0.005f;     ///< s to rise from silence to `volume`
    float release = 0.05f;     ///< s to fall back to silence at the end
    float lowPassHz = 0.0f;    ///< one-pole low-pass cut-off, Hz; 0 = no filter
    uint64_t seed = 1;         ///< noise seed
    float tremoloHz = 0.0f;    ///< Hz of a level wobble (an engine's firing, say); 0 = none
    float tremoloDepth = 0.0f; ///< 0..1: how far the wobble dips the level at its lowest
};

/// Builds placeholder and game sounds from SynthDefs: mono, 16-bit, 44.1 kHz unless asked otherwise.
class SoundSynth
{
public:
    SoundSynth() = delete;

    static std::shared_ptr<AudioClip> Make(std::string name, const SynthDef& def, int sampleRate = 44100);
    /// The layers mixed (summed, then clipped to -1..1); the clip lasts until the last layer ends.
    static std::shared_ptr<AudioClip> Mix(std::string name, const std::vector<SynthDef>& layers,
                                          int sampleRate = 44100);
    /// A silent clip of the given length, for tests that only care about timing.
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds, int sampleRate = 44100);
};

} // namespace engine
