#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

/// A playing sound on a device. 0 is never a voice.
using VoiceId = uint64_t;

/// What a voice plays and how. Gains and pitches arrive final: the AudioSystem has already applied the
/// source's volume, the one-shot's scale, the master volume and the mute switches.
struct VoiceDef
{
    std::shared_ptr<const AudioClip> clip; ///< never null
    float gain = 1.0f;                     ///< linear, 0..1 (0 = silent but running)
    float pitch = 1.0f;                    ///< playback rate, > 0: 2 plays twice as fast, an octave up
    bool loop = false;                     ///< a looping voice never finishes by itself
    std::string source;                    ///< name of the sound's scene object, for recorders and logs
};

/// The output a back end gives the AudioSystem: the headless recorder, or OpenAL Soft in the window
/// back end. All calls come from the main thread. The AudioSystem keeps the engine's real-time clock
/// in step through Advance() before every other call of a frame.
class AudioDevice
{
public:
    virtual ~AudioDevice() = default;

    /// Starts a voice at once (paused if the device is paused). Returns 0 when it cannot play (no free
    /// voice on the hardware, say); the sound is then dropped.
    virtual VoiceId CreateVoice(const VoiceDef& def) = 0;
    /// Stops the voice and frees it; unknown ids are ignored.
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    /// Takes effect on the part of the clip still to play.
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    /// True once a non-looping voice has played to its end, and for unknown ids.
    virtual bool IsFinished(VoiceId voice) const = 0;
    /// App to the background: everything holds its place and falls silent.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    /// The game's own pause: one voice holds its place and falls silent until ResumeVoice, while voices
    /// made later play as usual (the pause panel's clicks). Unknown ids are ignored.
    virtual void PauseVoice(VoiceId voice) = 0;
    virtual void ResumeVoice(VoiceId voice) = 0;
    /// The engine's real-time clock: `seconds` since start, in frame `frame`. Hardware back ends play on
    /// their own clock and may ignore it; the headless device plays on it.
    virtual void Advance(double /*seconds*/, int64_t /*frame*/) {}
};

} // namespace engine
