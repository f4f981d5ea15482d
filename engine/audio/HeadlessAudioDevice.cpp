/*
 * Simulates playback by arithmetic and logs each change as an event. Time moves only in Advance(),
 * which shifts every unfinished voice along its clip and marks those that reach the end; the other
 * calls stamp their events with the clock it last set. A finished voice stays in the list,
 * ignoring gain and pitch changes, until DestroyVoice() removes it.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"

namespace engine {

VoiceId HeadlessAudioDevice::CreateVoice(const VoiceDef& def)
{
    ENGINE_ASSERT(def.clip != nullptr, "HeadlessAudioDevice::CreateVoice: VoiceDef without a clip");
    ENGINE_ASSERT(def.pitch > 0.0f, "HeadlessAudioDevice::CreateVoice: pitch must be > 0");
    // Ids count up from 1, which leaves 0 free for the value AudioSystem reads as "no voice".
    voices.push_back(Voice{nextId++, def});
    Voice& v = voices.back();
    Record(AudioEvent::Kind::Start, v, now);
    // An empty clip is over as soon as it starts.
    if (!def.loop && def.clip->Length() <= 0.0f)
    {
        v.finished = true;
        Record(AudioEvent::Kind::Finish, v, now);
    }
    return v.id;
}

void HeadlessAudioDevice::DestroyVoice(VoiceId voice)
{
    auto it = std::find_if(voices.begin(), voices.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == voices.end())
        return;
    // A finished voice already has its Finish event, so a voice gets either Finish or Stop, not
    // both.
    if (!it->finished)
        Record(AudioEvent::Kind::Stop, *it, now);
    voices.erase(it);
}

void HeadlessAudioDevice::SetGain(VoiceId voice, float gain)
{
    // Unknown ids, finished voices and unchanged values pass without an event, so the log holds
    // real changes only.
    if (Voice* v = FindVoice(voice); v && !v->finished && v->def.gain != gain)
    {
        v->def.gain = gain;
        Record(AudioEvent::Kind::Gain, *v, now);
    }
}

void HeadlessAudioDevice::SetPitch(VoiceId voice, float pitch)
{
    ENGINE_ASSERT(pitch > 0.0f, "HeadlessAudioDevice::SetPitch: pitch must be > 0");
    if (Voice* v = FindVoice(voice); v && !v->finished && v->def.pitch != pitch)
    {
        v->def.pitch = pitch; // the clip played so far stays played: only the rest speeds up
        Record(AudioEvent::Kind::Pitch, *v, now);
    }
}

bool HeadlessAudioDevice::IsFinished(VoiceId voice) const
{
    const Voice* v = FindVoice(voice);
    // An unknown id counts as finished, so a caller polling it lets go of it.
    return v == nullptr || v->finished;
}

void HeadlessAudioDevice::PauseAll()
{
    if (paused)
        return;
    paused = true;
    // Belongs to no single voice, so the voice id stays 0 and the names stay empty.
    events.push_back(AudioEvent{.kind = AudioEvent::Kind::PauseAll, .frame = frame, .time = now});
}

void HeadlessAudioDevice::ResumeAll()
{
    if (!paused)
        return;
    paused = false;
    events.push_back(AudioEvent{.kind = AudioEvent::Kind::ResumeAll, .frame = frame, .time = now});
}

void HeadlessAudioDevice::Advance(double seconds, int64_t frameNow)
{
    // A clock reading earlier than the last one counts as no time passed; `now` doesn't go back
    // either.
    const double dt = std::max(0.0, seconds - now);
    // Set before the loop so that Finish events carry the new frame. It moves during a pause too,
    // as does `now`; only the positions stand still.
    frame = frameNow;
    if (!paused && dt > 0.0)
        for (Voice& v : voices)
        {
            if (v.finished)
                continue;
            const double length = v.def.clip->Length();
            const double before = v.position;
            v.position += dt * v.def.pitch;
            if (v.def.loop)
            {
                // Wraps into the clip: 1.9 s plus 0.5 s in a 2 s loop gives 0.4 s. A zero length
                // is left out because fmod by 0 is NaN.
                if (length > 0.0)
                    v.position = std::fmod(v.position, length);
            }
            else if (v.position >= length)
            {
                v.position = length;
                v.finished = true;
                // `now` is still the previous time here. With now = 10, 0.8 s played of a 1 s
                // clip, pitch 2 and dt = 0.5, the end is at 10 + 0.2 / 2 = 10.1, not 10.5. Voices
                // ending in the same call are logged in creation order, each with its own time.
                Record(AudioEvent::Kind::Finish, v, now + (length - before) / v.def.pitch);
            }
        }
    // Moved only after the loop, since the finish times above count from the old value.
    now = std::max(now, seconds);
}

std::vector<AudioEvent> HeadlessAudioDevice::Played() const
{
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events)
        if (e.kind == AudioEvent::Kind::Start)
            out.push_back(e);
    return out;
}

int HeadlessAudioDevice::SoundingCount() const
{
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.finished; }));
}

double HeadlessAudioDevice::Position(VoiceId voice) const
{
    const Voice* v = FindVoice(voice);
    return v ? v->position : 0.0;
}

HeadlessAudioDevice::Voice* HeadlessAudioDevice::FindVoice(VoiceId id)
{
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices.end() ? nullptr : &*it;
}

const HeadlessAudioDevice::Voice* HeadlessAudioDevice::FindVoice(VoiceId id) const
{
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices.end() ? nullptr : &*it;
}

// Copies the voice's state as it is now, so callers change gain or pitch first and record
// afterwards. The copied names keep the event readable after the voice is gone.
void HeadlessAudioDevice::Record(AudioEvent::Kind kind, const Voice& v, double time)
{
    events.push_back(AudioEvent{.kind = kind,
                                .voice = v.id,
                                .clip = v.def.clip->name,
                                .source = v.def.source,
                                .frame = frame,
                                .time = time,
                                .volume = v.def.gain,
                                .pitch = v.def.pitch,
                                .loop = v.def.loop});
}

} // namespace engine
