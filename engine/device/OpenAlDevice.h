#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

/// Sound output through OpenAL Soft: one AL source per voice (pitch and gain in hardware), one AL buffer
/// per clip, uploaded on first play and kept by the clip's id while the clip lives.
class OpenAlDevice : public AudioDevice
{
public:
    static constexpr int maxVoices = 64; ///< AL sources made at most

    /// Opens the default output. nullptr with a message when there is no device; the caller keeps
    /// the game silent then. The sound libraries' own complaints while looking for a device are kept
    /// quiet (ALSOFT_LOGLEVEL, when set, still has OpenAL Soft's log).
    static std::unique_ptr<OpenAlDevice> Open(std::string* error);
    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    VoiceId CreateVoice(const VoiceDef& def) override;
    void DestroyVoice(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    bool IsFinished(VoiceId voice) const override;
    void PauseAll() override;
    void ResumeAll() override;
    void PauseVoice(VoiceId voice) override;
    void ResumeVoice(VoiceId voice) override;

    /// Name of the output device OpenAL chose.
    const std::string& DeviceName() const { return deviceName; }
    /// AL buffers held now (one per clip that played and still exists).
    int BufferCount() const { return static_cast<int>(buffers.size()); }

private:
    OpenAlDevice() = default;
    struct Voice
    {
        VoiceId id = 0; // 0: the source is free
        unsigned int source = 0;
        uint64_t clipId = 0;
        bool loop = false;
        bool waiting = false; // made while paused: starts on ResumeAll
        bool held = false;    // PauseVoice: stays paused through ResumeAll
    };
    struct Buffer
    {
        std::weak_ptr<const AudioClip> clip;
        unsigned int buffer = 0;
    };
    unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void ReleaseUnusedBuffers();
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    ALCdevice_struct* device = nullptr;   // ALCdevice
    ALCcontext_struct* context = nullptr; // ALCcontext
    std::string deviceName;
    std::vector<Voice> voices;          // AL sources made so far
    std::map<uint64_t, Buffer> buffers; // by clip id
    VoiceId nextId = 1;
    bool paused = false;
};

} // namespace engine
