#include "game/content/GameSounds.h"

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"

namespace content {

namespace {

using engine::SoundSynth;
using engine::SynthDef;
using engine::Waveform;

// A note of an arpeggio or a stinger: a soft triangle with a quick attack and a ringing release.
SynthDef Note(float hz, float at, float seconds, float volume, float release)
{
    return {.waveform = Waveform::Triangle,
            .startHz = hz,
            .endHz = hz,
            .seconds = seconds,
            .delay = at,
            .volume = volume,
            .attack = 0.004f,
            .release = release};
}

} // namespace

std::shared_ptr<engine::AudioClip> WinStinger()
{
    std::vector<SynthDef> layers;
    const float run[3] = {523.25f, 659.26f, 783.99f}; // C5 E5 G5, then C6 held
    for (int i = 0; i < 3; ++i)
    {
        layers.push_back(Note(run[i], 0.1f * static_cast<float>(i), 0.18f, 0.26f, 0.1f));
        layers.push_back({.waveform = Waveform::Square,
                          .startHz = run[i],
                          .endHz = run[i],
                          .seconds = 0.16f,
                          .delay = 0.1f * static_cast<float>(i),
                          .volume = 0.05f,
                          .release = 0.08f,
                          .lowPassHz = 3000.0f});
    }
    layers.push_back(Note(1046.5f, 0.3f, 0.75f, 0.28f, 0.55f));
    layers.push_back({.startHz = 1318.5f,
                      .endHz = 1318.5f,
                      .seconds = 0.7f,
                      .delay = 0.3f,
                      .volume = 0.1f,
                      .release = 0.5f});
    layers.push_back({.startHz = 783.99f,
                      .endHz = 783.99f,
                      .seconds = 0.75f,
                      .delay = 0.3f,
                      .volume = 0.1f,
                      .release = 0.55f});
    // A sparkle on top of the last note.
    layers.push_back({.startHz = 2000.0f,
                      .endHz = 4000.0f,
                      .seconds = 0.15f,
                      .delay = 0.3f,
                      .volume = 0.05f,
                      .release = 0.1f});
    return SoundSynth::Mix("Win", layers);
}

std::shared_ptr<engine::AudioClip> LoseStinger()
{
    std::vector<SynthDef> layers;
    const float fall[3] = {392.0f, 369.99f, 349.23f}; // G4 F#4 F4, then E4 sagging
    for (int i = 0; i < 4; ++i)
    {
        const bool last = i == 3;
        const float at = 0.26f * static_cast<float>(i);
        const float from = last ? 329.63f : fall[i];
        const float to = last ? 300.0f : fall[i];
        const float seconds = last ? 0.6f : 0.22f;
        const float wobble = last ? 7.0f : 0.0f;
        layers.push_back({.waveform = Waveform::Saw,
                          .startHz = from,
                          .endHz = to,
                          .seconds = seconds,
                          .delay = at,
                          .volume = 0.42f, // the filter takes much of the saw's level
                          .attack = 0.01f,
                          .release = last ? 0.3f : 0.08f,
                          .lowPassHz = 1500.0f,
                          .tremoloHz = wobble,
                          .tremoloDepth = 0.5f});
        layers.push_back({.startHz = from,
                          .endHz = to,
                          .seconds = seconds,
                          .delay = at,
                          .volume = 0.34f,
                          .attack = 0.01f,
                          .release = last ? 0.3f : 0.08f,
                          .tremoloHz = wobble,
                          .tremoloDepth = 0.5f});
    }
    return SoundSynth::Mix("Lose", layers);
}

std::shared_ptr<engine::AudioClip> ClickSound()
{
    return SoundSynth::Mix("Click", {{.waveform = Waveform::Triangle,
                                      .startHz = 2200.0f,
                                      .endHz = 1400.0f,
                                      .seconds = 0.03f,
                                      .volume = 0.35f,
                                      .attack = 0.001f,
                                      .release = 0.02f},
                                     {.waveform = Waveform::Noise,
                                      .seconds = 0.012f,
                                      .volume = 0.12f,
                                      .attack = 0.0005f,
                                      .release = 0.008f,
                                      .lowPassHz = 5000.0f,
                                      .seed = 3}});
}

std::shared_ptr<engine::AudioClip> EngineTone()
{
    // 14000 frames at 44.1 kHz hold whole cycles of every layer (63 Hz: 20, 31.5 Hz: 10, 126 Hz: 40, the
    // firing at 15.75 Hz: 5), and no layer has an envelope or a filter: the loop has no seam.
    constexpr int rate = 44100;
    constexpr float seconds = 14000.0f / rate;
    auto hum = [](Waveform waveform, float hz, float volume, float firing) {
        return SynthDef{.waveform = waveform,
                        .startHz = hz,
                        .endHz = hz,
                        .seconds = seconds,
                        .volume = volume,
                        .attack = 0.0f,
                        .release = 0.0f,
                        .tremoloHz = firing > 0.0f ? 15.75f : 0.0f,
                        .tremoloDepth = firing};
    };
    static const std::shared_ptr<engine::AudioClip> clip =
        SoundSynth::Mix("Engine",
                        {hum(Waveform::Triangle, 63.0f, 0.45f, 0.6f), hum(Waveform::Saw, 63.0f, 0.12f, 0.4f),
                         hum(Waveform::Sine, 126.0f, 0.2f, 0.0f), hum(Waveform::Square, 31.5f, 0.08f, 0.0f)},
                        rate);
    return clip;
}

std::shared_ptr<engine::AudioClip> MusicLoop()
{
    // 120 beats a minute, four bars of C, Am, F, G: a bass on beats one and three, an arpeggio in eighths
    // and a soft tick between the beats. Every note ends before the loop's eight seconds are over.
    constexpr int rate = 22050; // the music has nothing above 5 kHz worth the memory of 44.1 kHz
    constexpr float beat = 0.5f;
    constexpr float bar = 4.0f * beat;
    struct Chord
    {
        float tones[4]; // root, third, fifth, octave of the arpeggio
        float bass;
    };
    const Chord chords[4] = {{{523.25f, 659.26f, 783.99f, 1046.5f}, 130.81f},
                             {{440.0f, 523.25f, 659.26f, 880.0f}, 110.0f},
                             {{349.23f, 440.0f, 523.25f, 698.46f}, 87.31f},
                             {{392.0f, 493.88f, 587.33f, 783.99f}, 98.0f}};
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    static const std::shared_ptr<engine::AudioClip> clip = [&] {
        std::vector<SynthDef> layers;
        for (int b = 0; b < 4; ++b)
        {
            const float start = bar * static_cast<float>(b);
            for (int e = 0; e < 8; ++e)
                layers.push_back(Note(chords[b].tones[pattern[e]], start + 0.25f * static_cast<float>(e),
                                      0.2f, 0.15f, 0.12f));
            for (int h = 0; h < 2; ++h)
            {
                const float at = start + 2.0f * beat * static_cast<float>(h);
                layers.push_back({.startHz = chords[b].bass,
                                  .endHz = chords[b].bass,
                                  .seconds = 0.45f,
                                  .delay = at,
                                  .volume = 0.28f,
                                  .attack = 0.01f,
                                  .release = 0.25f});
                // An octave up for small speakers, which do not reach the bass itself.
                layers.push_back(Note(2.0f * chords[b].bass, at, 0.4f, 0.1f, 0.25f));
            }
            for (int t = 0; t < 4; ++t)
                layers.push_back({.waveform = Waveform::Noise,
                                  .seconds = 0.04f,
                                  .delay = start + beat * static_cast<float>(t) + 0.25f,
                                  .volume = 0.05f,
                                  .attack = 0.001f,
                                  .release = 0.035f,
                                  .seed = static_cast<uint64_t>(11 + 4 * b + t)});
        }
        layers.push_back({.seconds = 4.0f * bar, .volume = 0.0f}); // the loop's length
        return SoundSynth::Mix("Music", layers, rate);
    }();
    return clip;
}

} // namespace content
