#include "engine/device/OpenAlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/efx.h>)
#include <AL/efx.h>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
extern "C" void DropAlsaError(const char*, int, const char*, int, const char*, ...)
{
}

// OpenAL Soft tries its back ends one after another. On a machine without a sound card the ALSA library
// prints its own errors on the way, and OpenAL one more (nine lines before a word from the game), which say
// nothing a player can act on: the game's one line does. While the device opens, ALSA's error printer is
// swapped for one that drops them. It is the libasound that OpenAL uses (one copy per process); its handle
// stays open, so the library cannot go while OpenAL may still load it. OpenAL Soft's own log is off unless
// ALSOFT_LOGLEVEL asks for it; the library reads it at its first call, which opening the device is.
class QuietProbe
{
public:
    QuietProbe()
    {
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (alsa)
            setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler)
            setHandler(&DropAlsaError);
    }
    ~QuietProbe()
    {
        if (setHandler)
            setHandler(nullptr); // ALSA's own printer again
    }
    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;

private:
    int (*setHandler)(void (*)(const char*, int, const char*, int, const char*, ...)) = nullptr;
};
#else
struct QuietProbe
{
};
#endif

} // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string* error)
{
    ALCdevice* dev = nullptr;
    {
        const QuietProbe quiet;
        dev = alcOpenDevice(nullptr);
    }
    if (dev == nullptr)
    {
        if (error)
            *error = "no audio output device";
        return nullptr;
    }
    // As many sources as the game makes, and no effect sends: the library's defaults (256 sources, each
    // with two sends) cost several megabytes of mixing memory for nothing.
    // The browser's OpenAL (over Web Audio) has no effects and refuses a context with attributes it does
    // not know.
    const ALCint attributes[] = {ALC_MONO_SOURCES, maxVoices, ALC_STEREO_SOURCES, maxVoices / 8,
#ifndef __EMSCRIPTEN__
                                 ALC_MAX_AUXILIARY_SENDS, 0,
#endif
                                 0};
    ALCcontext* ctx = alcCreateContext(dev, attributes);
    if (ctx == nullptr || alcMakeContextCurrent(ctx) == ALC_FALSE)
    {
        if (ctx)
            alcDestroyContext(ctx);
        alcCloseDevice(dev);
        if (error)
            *error = "cannot start audio output";
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> out(new OpenAlDevice());
    out->device = dev;
    out->context = ctx;
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    out->deviceName = name ? name : "";
    // Sounds are not placed in space: the listener hears every source as it is.
    alDistanceModel(AL_NONE);
    return out;
}

OpenAlDevice::~OpenAlDevice()
{
    alcMakeContextCurrent(context);
    for (Voice& v : voices)
    {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    for (auto& [id, b] : buffers)
        alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

unsigned int OpenAlDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip)
{
    auto it = buffers.find(clip->Id());
    if (it != buffers.end())
        return it->second.buffer;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    if (clip->IsFloat())
    {
        // 16-bit is the one format every AL implementation takes.
        std::vector<int16_t> pcm(clip->SamplesFloat().size());
        std::transform(clip->SamplesFloat().begin(), clip->SamplesFloat().end(), pcm.begin(), [](float s) {
            return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->SampleRate());
    }
    else
    {
        alBufferData(buffer, format, clip->Samples16().data(),
                     static_cast<ALsizei>(clip->Samples16().size() * sizeof(int16_t)), clip->SampleRate());
    }
    buffers.emplace(clip->Id(), Buffer{clip, buffer});
    return buffer;
}

void OpenAlDevice::ReleaseUnusedBuffers()
{
    for (auto it = buffers.begin(); it != buffers.end();)
    {
        const uint64_t id = it->first;
        const bool inUse = std::any_of(voices.begin(), voices.end(),
                                       [&](const Voice& v) { return v.id != 0 && v.clipId == id; });
        if (it->second.clip.expired() && !inUse)
        {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers.erase(it);
        }
        else
            ++it;
    }
}

OpenAlDevice::Voice* OpenAlDevice::Find(VoiceId id)
{
    for (Voice& v : voices)
        if (v.id == id && id != 0)
            return &v;
    return nullptr;
}

const OpenAlDevice::Voice* OpenAlDevice::Find(VoiceId id) const
{
    for (const Voice& v : voices)
        if (v.id == id && id != 0)
            return &v;
    return nullptr;
}

VoiceId OpenAlDevice::CreateVoice(const VoiceDef& def)
{
    if (!def.clip || def.clip->Frames() == 0)
        return 0;
    // Finished one-shots hand their source back here, so a long race never runs out.
    Voice* slot = nullptr;
    for (Voice& v : voices)
    {
        if (v.id == 0 || (!v.loop && !paused && IsFinished(v.id)))
        {
            slot = &v;
            break;
        }
    }
    if (slot == nullptr && static_cast<int>(voices.size()) < maxVoices)
    {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR)
        {
            voices.push_back(Voice{0, source, 0, false});
            slot = &voices.back();
        }
    }
    if (slot == nullptr)
        return 0;
    ReleaseUnusedBuffers();
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(BufferFor(def.clip)));
    alSourcei(slot->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(slot->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(slot->source, AL_GAIN, std::max(0.0f, def.gain));
    alSourcef(slot->source, AL_PITCH, std::max(0.01f, def.pitch));
    alSourcei(slot->source, AL_LOOPING, def.loop ? AL_TRUE : AL_FALSE);
    slot->id = nextId++;
    slot->clipId = def.clip->Id();
    slot->loop = def.loop;
    // Started and paused at once, the mixer could still catch a few samples of it in the background.
    slot->waiting = paused;
    if (!paused)
        alSourcePlay(slot->source);
    return slot->id;
}

void OpenAlDevice::DestroyVoice(VoiceId voice)
{
    if (Voice* v = Find(voice))
    {
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
        v->id = 0;
        v->clipId = 0;
        v->waiting = false;
        v->held = false;
    }
}

void OpenAlDevice::SetGain(VoiceId voice, float gain)
{
    if (Voice* v = Find(voice))
        alSourcef(v->source, AL_GAIN, std::max(0.0f, gain));
}

void OpenAlDevice::SetPitch(VoiceId voice, float pitch)
{
    if (Voice* v = Find(voice))
        alSourcef(v->source, AL_PITCH, std::max(0.01f, pitch));
}

bool OpenAlDevice::IsFinished(VoiceId voice) const
{
    const Voice* v = Find(voice);
    if (v == nullptr)
        return true;
    if (v->loop || v->waiting)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}

void OpenAlDevice::PauseAll()
{
    if (paused)
        return;
    paused = true;
    for (Voice& v : voices)
    {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (v.id != 0 && state == AL_PLAYING)
            alSourcePause(v.source);
    }
}

void OpenAlDevice::ResumeAll()
{
    if (!paused)
        return;
    paused = false;
    for (Voice& v : voices)
    {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (v.id != 0 && !v.held && (state == AL_PAUSED || v.waiting))
        {
            alSourcePlay(v.source);
            v.waiting = false;
        }
    }
}

void OpenAlDevice::PauseVoice(VoiceId voice)
{
    Voice* v = Find(voice);
    if (v == nullptr || v->held)
        return;
    v->held = true;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        alSourcePause(v->source);
}

void OpenAlDevice::ResumeVoice(VoiceId voice)
{
    Voice* v = Find(voice);
    if (v == nullptr || !v->held)
        return;
    v->held = false;
    if (paused)
        return; // ResumeAll plays it with the others
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED || v->waiting)
        alSourcePlay(v->source);
    v->waiting = false;
}

} // namespace engine
