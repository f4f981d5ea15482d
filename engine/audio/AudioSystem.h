#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/System.h"
#include "engine/scene/Ref.h"

namespace engine {

class AudioSource;
class HeadlessAudioDevice;

/// The voices of every audio source, on one device. Starts on the headless recorder; the window back end
/// sets its OpenAL device. Each frame (phase 5, after the animators) it brings live voices in line
/// with their sources' volume, pitch and mute, and frees finished ones. Audio runs on real time: a
/// time scale of 0 does not stop it, PauseAll() does.
class AudioSystem : public System
{
public:
    int maxVoicesPerSource = 16; ///< a new voice beyond this cuts the source's oldest one-shot

    AudioSystem();
    ~AudioSystem() override;

    int Order() const override { return 100; } // after animators, which may change volumes
    void Animate() override;
    void HashState(StateHasher& hash) const override;

    /// Replaces the device; voices on the old one are stopped first.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *device; }
    /// The recorder when the headless device is in use, else nullptr.
    HeadlessAudioDevice* Recorder();

    /// 0..1 over every voice.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume; }
    /// The game's sound switch: while muted, one-shots are dropped and played clips run silently (a loop
    /// is heard again on unmuting). Applies to voices already sounding.
    void SetMuted(bool muted);
    bool Muted() const { return muted; }
    /// App to the background and back.
    void PauseAll();
    void ResumeAll();
    bool Paused() const { return paused; }
    /// The game's pause panel: every voice sounding now holds its place, while sounds started later (the
    /// panel's own clicks) play. ReleaseVoices plays the held ones on. Apart from PauseAll: the app may
    /// go to the background and back while voices are held, and they stay held.
    void HoldVoices();
    void ReleaseVoices();
    bool Holding() const { return holding; }

    /// Voices sounding now, over all sources.
    int VoiceCount() const;

private:
    friend class AudioSource;
    struct Voice
    {
        VoiceId id = 0;
        bool oneShot = false;
        float volumeScale = 1.0f;
        float gain = 0.0f; // last sent to the device
        float pitch = 1.0f;
        bool held = false; // by HoldVoices
    };
    struct Entry
    {
        Ref<AudioSource> source;
        const AudioSource* key = nullptr; // identity only, never ordered
        bool registered = false;          // enabled now; voices outlive it only until the next sync
        std::vector<Voice> voices;        // oldest first
    };

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Play(AudioSource& source);
    void PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
    void Stop(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;

    Entry* Find(const AudioSource& source);
    const Entry* Find(const AudioSource& source) const;
    bool CanPlay(AudioSource& source, const char* what);
    void StartVoice(Entry& entry, const AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot,
                    float volumeScale, bool loop);
    void Sync(Entry& entry, const AudioSource& source);
    float Gain(const AudioSource& source, float volumeScale) const;
    void StopAll(Entry& entry);
    void Tick(); // tells the device the engine's clock

    std::unique_ptr<AudioDevice> device;
    std::vector<Entry> entries; // in order of first registration
    float masterVolume = 1.0f;
    bool muted = false;
    bool paused = false;
    bool holding = false;
};

} // namespace engine
