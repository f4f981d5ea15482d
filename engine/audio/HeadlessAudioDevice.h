#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// One thing that happened on the headless device.
struct AudioEvent
{
    enum class Kind
    {
        Start,  ///< a voice began: clip, volume and pitch as it started
        Gain,   ///< a live voice's volume changed
        Pitch,  ///< a live voice's pitch changed
        Finish, ///< a voice played to its end (time: the exact moment, between frames)
        Stop,   ///< a voice was cut before its end
        PauseAll,
        ResumeAll,
    };
    Kind kind = Kind::Start;
    VoiceId voice = 0;
    std::string clip;    ///< clip name
    std::string source;  ///< scene object of the source
    int64_t frame = 0;   ///< engine frame count
    double time = 0.0;   ///< s of real time since start
    float volume = 0.0f; ///< gain after the event
    float pitch = 1.0f;  ///< pitch after the event
    bool loop = false;
};

/// The device of headless runs and tests: plays nothing, records everything, and works out when voices
/// end from their clip length and pitch on the engine's real-time clock. It also keeps what each voice
/// played, at which gain and pitch and when, so the whole output can be mixed down afterwards.
class HeadlessAudioDevice : public AudioDevice
{
public:
    std::vector<AudioEvent> events; ///< in the order they happened

    /// Off, the device still times its voices but keeps no record of them (no events, nothing to mix
    /// down): a long headless run of the game would otherwise grow by every engine tone's change of each
    /// frame. Tests keep it on.
    bool keepHistory = true;

    /// Which voices a mix-down takes: given the voice's Start event.
    using VoiceFilter = std::function<bool(const AudioEvent& start)>;

    VoiceId CreateVoice(const VoiceDef& def) override;
    void DestroyVoice(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    bool IsFinished(VoiceId voice) const override;
    void PauseAll() override;
    void ResumeAll() override;
    void PauseVoice(VoiceId voice) override;
    void ResumeVoice(VoiceId voice) override;
    void Advance(double seconds, int64_t frame) override;

    /// The Start events: what played, in order.
    std::vector<AudioEvent> Played() const;
    /// Voices started and not yet finished or stopped.
    int SoundingCount() const;
    /// s of its clip a voice has played (at the current clock); 0 for unknown ids.
    double Position(VoiceId voice) const;
    bool Paused() const { return paused; }

    /// The output as a sound card would have played it: every voice's clip at its gain and pitch over the
    /// time it sounded, summed into one mono track of `sampleRate` frames per second from time 0 to the
    /// clock now, without clipping (a sum beyond -1..1 stays there, for the caller to see). Stereo clips
    /// are heard as the mean of their channels. Only the voices `filter` takes, when one is given.
    std::vector<float> MixDown(int sampleRate, const VoiceFilter& filter = {}) const;

private:
    struct Voice
    {
        VoiceId id;
        VoiceDef def;
        double position = 0.0; // s of the clip played
        bool finished = false;
        bool held = false; // PauseVoice: silent, its clip standing
    };
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;
    void Record(AudioEvent::Kind kind, const Voice& v, double time);

    // One stretch of a voice at a constant gain and pitch, for the mix-down.
    struct Piece
    {
        double start = 0.0;   // s, engine clock
        double end = -1.0;    // s; below start while still open
        double clipPos = 0.0; // s of the clip at `start`
        float gain = 0.0f;
        float pitch = 1.0f;
    };
    struct Track
    {
        AudioEvent start; // the voice's Start event
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        std::vector<Piece> pieces;
    };
    Track* FindTrack(VoiceId id);
    void OpenPiece(Track& track, const Voice& v);
    void ClosePiece(Track& track, double at);

    std::vector<Voice> voices; // creation order
    std::vector<Track> tracks; // one per voice ever made, in creation order
    VoiceId nextId = 1;
    double now = 0.0;
    int64_t frame = 0;
    bool paused = false;
};

} // namespace engine
