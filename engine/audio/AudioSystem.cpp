/*
 * Keeps one entry per registered source with the voices it has on the device, and turns the
 * source's settings into the final gain and pitch of each voice. Play calls check the source,
 * bring the device clock up to now and then start a voice through StartVoice. Sync drops finished
 * voices and sends changed values; it runs before each new voice, on master volume and mute
 * changes, and for every live source in Animate. A source has to be registered before it can play,
 * and unregistering it cuts its voices. The app-wide pause acts on the device, the game's own
 * pause on single voices.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Assert.h"
#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
constexpr float minPitch = 0.01f; // OpenAL needs a positive pitch; below this a sound never ends
constexpr float maxPitch = 4.0f;

// Brings a source's pitch into the range voices may have: 0 or a negative value becomes 0.01, and
// 10 becomes 4.
float ClampPitch(float pitch)
{
    return std::clamp(pitch, minPitch, maxPitch);
}
} // namespace

AudioSystem::AudioSystem() : device(std::make_unique<HeadlessAudioDevice>())
{
}

AudioSystem::~AudioSystem()
{
    for (Entry& e : entries)
        StopAll(e);
}

// Voice ids belong to the device that made them, so all voices end on the old device before it is
// replaced. Sources stay registered, but their sounds do not carry over.
void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> newDevice)
{
    ENGINE_ASSERT(newDevice != nullptr, "AudioSystem::SetDevice: null device");
    for (Entry& e : entries)
        StopAll(e);
    device = std::move(newDevice);
    // A new device knows nothing of an earlier PauseAll, so the pause is passed on to it.
    if (paused)
        device->PauseAll();
}

HeadlessAudioDevice* AudioSystem::Recorder()
{
    return dynamic_cast<HeadlessAudioDevice*>(device.get());
}

void AudioSystem::SetMasterVolume(float volume)
{
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
    for (Entry& e : entries)
        if (const AudioSource* s = e.source.Get())
            Sync(e, *s);
}

// Muting leaves running voices in place at gain 0; unmuting works their gain out again from the
// source, so they are heard further along.
void AudioSystem::SetMuted(bool on)
{
    muted = on;
    for (Entry& e : entries)
        if (const AudioSource* s = e.source.Get())
            Sync(e, *s);
}

void AudioSystem::PauseAll()
{
    if (paused)
        return;
    // The clock moves first, so that a device playing on it counts the sound up to this moment
    // before it freezes.
    Tick();
    paused = true;
    device->PauseAll();
}

void AudioSystem::ResumeAll()
{
    if (!paused)
        return;
    // The time spent in the background is not played: bring the clock up to now while still paused.
    Tick();
    paused = false;
    device->ResumeAll();
}

// Holds the voices that exist now. One started during the hold has `held` false and sounds, and a
// second call returns early, so it does not catch that voice either.
void AudioSystem::HoldVoices()
{
    if (holding)
        return;
    Tick();
    holding = true;
    for (Entry& e : entries)
        for (Voice& v : e.voices)
            if (!v.held)
            {
                device->PauseVoice(v.id);
                v.held = true;
            }
}

void AudioSystem::ReleaseVoices()
{
    if (!holding)
        return;
    Tick();
    holding = false;
    for (Entry& e : entries)
        for (Voice& v : e.voices)
            if (v.held)
            {
                // Only voices stopped by HoldVoices are resumed; those started since are already
                // running.
                device->ResumeVoice(v.id);
                v.held = false;
            }
}

// Finished voices stay in their entry until the next Sync, so each is checked with the device
// instead of adding up list sizes.
int AudioSystem::VoiceCount() const
{
    int n = 0;
    for (const Entry& e : entries)
        for (const Voice& v : e.voices)
            n += device->IsFinished(v.id) ? 0 : 1;
    return n;
}

void AudioSystem::Animate()
{
    Tick();
    for (size_t i = 0; i < entries.size();)
    {
        Entry& e = entries[i];
        const AudioSource* s = e.source.Get();
        if (!s)
        {
            // Destroyed without a disable hook (engine teardown): its voices go with it.
            StopAll(e);
            // The next entry slides into slot `i`, so the index stays put after an erase.
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Sync(e, *s);
        ++i;
    }
}

void AudioSystem::HashState(StateHasher& hash) const
{
    hash.Add(static_cast<int64_t>(VoiceCount()));
    hash.Add(masterVolume);
    hash.Add(muted);
}

void AudioSystem::Register(AudioSource& source)
{
    if (Find(source))
        return;
    // The address is kept beside the Ref as the key that Find and Unregister compare.
    entries.push_back(Entry{Ref<AudioSource>(source), &source, true, {}});
}

void AudioSystem::Unregister(AudioSource& source)
{
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == &source; });
    if (it == entries.end())
        return;
    Tick();
    StopAll(*it);
    entries.erase(it);
}

// Play and PlayOneShot rely on this check: after it returns true they dereference Find's result
// without a null test.
bool AudioSystem::CanPlay(AudioSource& source, const char* what)
{
    if (source.IsActiveAndEnabled() && Find(source))
        return true;
    Log::Warning("audio", std::string(what) + " on " + source.Object().name +
                              ": the audio source is not active and enabled; nothing plays");
    return false;
}

void AudioSystem::Play(AudioSource& source)
{
    if (!CanPlay(source, "Play"))
        return;
    if (!source.clip)
    {
        Log::Warning("audio", "Play on " + source.Object().name + ": the audio source has no clip");
        return;
    }
    Tick();
    Entry& e = *Find(source);
    // Play() owns one voice; a new Play cuts it, one-shots go on.
    for (auto it = e.voices.begin(); it != e.voices.end();)
        if (!it->oneShot)
        {
            device->DestroyVoice(it->id);
            it = e.voices.erase(it);
        }
        else
            ++it;
    StartVoice(e, source, source.clip, false, 1.0f, source.loop);
}

void AudioSystem::PlayOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale)
{
    if (!CanPlay(source, "PlayOneShot"))
        return;
    if (!clip)
    {
        Log::Warning("audio", "PlayOneShot on " + source.Object().name + ": no clip given");
        return;
    }
    // Only the system-wide mute drops a one-shot. On a source with its own `mute` set the voice
    // still starts, at gain 0, and can be heard if that is cleared in time.
    if (muted)
        return; // over before anyone could unmute: not worth a silent voice
    Tick();
    StartVoice(*Find(source), source, std::move(clip), true, volumeScale, false);
}

void AudioSystem::Stop(AudioSource& source)
{
    if (Entry* e = Find(source))
    {
        Tick();
        StopAll(*e);
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const
{
    const Entry* e = Find(source);
    if (!e)
        return false;
    return std::any_of(e->voices.begin(), e->voices.end(),
                       [this](const Voice& v) { return !device->IsFinished(v.id); });
}

AudioSystem::Entry* AudioSystem::Find(const AudioSource& source)
{
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == &source; });
    return it == entries.end() ? nullptr : &*it;
}

const AudioSystem::Entry* AudioSystem::Find(const AudioSource& source) const
{
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == &source; });
    return it == entries.end() ? nullptr : &*it;
}

void AudioSystem::StartVoice(Entry& e, const AudioSource& source, std::shared_ptr<AudioClip> clip,
                             bool oneShot, float volumeScale, bool loop)
{
    // The source's current pitch and volume reach the voices already sounding before the new one starts,
    // so a pitch set just before a play applies to both at the same moment.
    Sync(e, source);
    // Sync has just removed finished voices, so the limit counts only those still running.
    if (static_cast<int>(e.voices.size()) >= maxVoicesPerSource)
    {
        // New voices go to the back of the list, so the first one-shot found is the oldest. The
        // voice of Play() is given up only when there is no one-shot.
        auto oldest =
            std::find_if(e.voices.begin(), e.voices.end(), [](const Voice& v) { return v.oneShot; });
        if (oldest == e.voices.end())
            oldest = e.voices.begin();
        device->DestroyVoice(oldest->id);
        e.voices.erase(oldest);
    }
    Voice v{.oneShot = oneShot,
            .volumeScale = volumeScale,
            .gain = Gain(source, volumeScale),
            .pitch = ClampPitch(source.pitch)};
    v.id = device->CreateVoice(VoiceDef{.clip = std::move(clip),
                                        .gain = v.gain,
                                        .pitch = v.pitch,
                                        .loop = loop,
                                        .source = source.Object().name});
    // Id 0 means the device could not start the sound; it gets no voice here, so IsPlaying and
    // VoiceCount ignore it.
    if (v.id != 0)
        e.voices.push_back(v);
}

// Each voice remembers the gain and pitch last sent, so the device is called only when one
// differs.
void AudioSystem::Sync(Entry& e, const AudioSource& source)
{
    const float pitch = ClampPitch(source.pitch);
    for (auto it = e.voices.begin(); it != e.voices.end();)
    {
        if (device->IsFinished(it->id))
        {
            device->DestroyVoice(it->id);
            it = e.voices.erase(it);
            continue;
        }
        const float gain = Gain(source, it->volumeScale);
        if (gain != it->gain)
        {
            it->gain = gain;
            device->SetGain(it->id, gain);
        }
        if (pitch != it->pitch)
        {
            it->pitch = pitch;
            device->SetPitch(it->id, pitch);
        }
        ++it;
    }
}

float AudioSystem::Gain(const AudioSource& source, float volumeScale) const
{
    if (muted || source.mute)
        return 0.0f;
    // The clamp comes before the master volume, so a loud source cannot make up for a low master:
    // volume 0.5 at scale 3 gives 1.5, cut to 1, and with master 0.4 the gain is 0.4.
    return std::clamp(source.volume * volumeScale, 0.0f, 1.0f) * masterVolume;
}

void AudioSystem::StopAll(Entry& e)
{
    for (const Voice& v : e.voices)
        device->DestroyVoice(v.id);
    e.voices.clear();
}

// Passes real time, not scaled game time, to the device. With no current engine there is no clock
// to read, and the device's time stays where it was.
void AudioSystem::Tick()
{
    if (Engine::HasCurrent())
    {
        const Time& t = Engine::Current().time;
        device->Advance(t.unscaledTime, t.frameCount);
    }
}

} // namespace engine
