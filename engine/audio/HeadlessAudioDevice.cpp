/*
 * Simulates playback on a clock that moves only through Advance, which steps each running voice
 * through its clip and works out when it ends. Beside the live voices it keeps a log of events
 * and, for each voice, a track of pieces: stretches of constant gain and pitch. Whatever alters or
 * silences a voice closes its open piece at the current time, and another opens when it sounds on.
 * Tracks outlive their voices, so MixDown can rebuild the whole output from them.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"

namespace engine {

// Ids count up from 1 in creation order, which keeps tracks sorted for FindTrack. A voice made
// during PauseAll gets a track without a piece; ResumeAll opens its first.
VoiceId HeadlessAudioDevice::CreateVoice(const VoiceDef& def)
{
    ENGINE_ASSERT(def.clip != nullptr, "HeadlessAudioDevice::CreateVoice: VoiceDef without a clip");
    ENGINE_ASSERT(def.pitch > 0.0f, "HeadlessAudioDevice::CreateVoice: pitch must be > 0");
    voices.push_back(Voice{nextId++, def});
    Voice& v = voices.back();
    // Start has to be logged before the track is made, because the track copies events.back() as
    // its own Start event.
    Record(AudioEvent::Kind::Start, v, now);
    if (keepHistory)
    {
        tracks.push_back(Track{events.back(), def.clip, def.loop, {}});
        OpenPiece(tracks.back(), v);
    }
    // An empty clip is over as soon as it starts.
    if (!def.loop && def.clip->Length() <= 0.0f)
    {
        v.finished = true;
        if (Track* track = FindTrack(v.id))
            ClosePiece(*track, now);
        Record(AudioEvent::Kind::Finish, v, now);
    }
    return v.id;
}

// Unknown ids are ignored. A voice that already finished gets no Stop, since its Finish came
// first, and its track remains for the mix-down.
void HeadlessAudioDevice::DestroyVoice(VoiceId voice)
{
    auto it = std::find_if(voices.begin(), voices.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == voices.end())
        return;
    if (!it->finished)
        Record(AudioEvent::Kind::Stop, *it, now);
    if (Track* track = FindTrack(voice))
        ClosePiece(*track, now);
    voices.erase(it);
}

void HeadlessAudioDevice::SetGain(VoiceId voice, float gain)
{
    if (Voice* v = FindVoice(voice); v && !v->finished && v->def.gain != gain)
    {
        // The old gain holds up to now and the new one after it, so the piece is split here. While
        // the voice is paused or held, neither call changes the track and the next resume picks up
        // the new gain.
        Track* track = FindTrack(voice);
        if (track)
            ClosePiece(*track, now);
        v->def.gain = gain;
        if (track)
            OpenPiece(*track, *v);
        Record(AudioEvent::Kind::Gain, *v, now);
    }
}

void HeadlessAudioDevice::SetPitch(VoiceId voice, float pitch)
{
    ENGINE_ASSERT(pitch > 0.0f, "HeadlessAudioDevice::SetPitch: pitch must be > 0");
    if (Voice* v = FindVoice(voice); v && !v->finished && v->def.pitch != pitch)
    {
        Track* track = FindTrack(voice);
        if (track)
            ClosePiece(*track, now);
        v->def.pitch = pitch; // the clip played so far stays played: only the rest speeds up
        if (track)
            OpenPiece(*track, *v);
        Record(AudioEvent::Kind::Pitch, *v, now);
    }
}

bool HeadlessAudioDevice::IsFinished(VoiceId voice) const
{
    const Voice* v = FindVoice(voice);
    return v == nullptr || v->finished;
}

void HeadlessAudioDevice::PauseAll()
{
    if (paused)
        return;
    paused = true;
    for (Track& track : tracks)
        ClosePiece(track, now);
    if (keepHistory)
        events.push_back(AudioEvent{.kind = AudioEvent::Kind::PauseAll, .frame = frame, .time = now});
}

void HeadlessAudioDevice::ResumeAll()
{
    if (!paused)
        return;
    // OpenPiece refuses while paused is set, so the flag must fall before the loop. It refuses
    // held voices too, which therefore stay silent until ResumeVoice.
    paused = false;
    for (const Voice& v : voices)
        if (Track* track = FindTrack(v.id); track && !v.finished)
            OpenPiece(*track, v);
    if (keepHistory)
        events.push_back(AudioEvent{.kind = AudioEvent::Kind::ResumeAll, .frame = frame, .time = now});
}

void HeadlessAudioDevice::PauseVoice(VoiceId voice)
{
    Voice* v = FindVoice(voice);
    if (!v || v->finished || v->held)
        return;
    if (Track* track = FindTrack(voice))
        ClosePiece(*track, now);
    v->held = true;
}

// If the whole device is still paused, only the hold is lifted here and ResumeAll opens the piece
// later.
void HeadlessAudioDevice::ResumeVoice(VoiceId voice)
{
    Voice* v = FindVoice(voice);
    if (!v || !v->held)
        return;
    v->held = false;
    if (Track* track = FindTrack(voice); track && !v->finished)
        OpenPiece(*track, *v);
}

// The time given is the absolute clock, not a step; one at or before now moves no voice. During
// PauseAll the clock still advances while positions stand, so the pause becomes silence in the
// mix.
void HeadlessAudioDevice::Advance(double seconds, int64_t frameNow)
{
    const double dt = std::max(0.0, seconds - now);
    frame = frameNow;
    if (!paused && dt > 0.0)
        for (Voice& v : voices)
        {
            if (v.finished || v.held)
                continue;
            const double length = v.def.clip->Length();
            const double before = v.position;
            v.position += dt * v.def.pitch;
            if (v.def.loop)
            {
                // fmod by zero would give NaN, so the position in an empty looping clip is not
                // wrapped.
                if (length > 0.0)
                    v.position = std::fmod(v.position, length);
            }
            else if (v.position >= length)
            {
                v.position = length;
                v.finished = true;
                // The end usually falls between two calls. With now = 5.0, 0.2 s of clip left and
                // pitch 2, the voice ends at 5.0 + 0.2 / 2 = 5.1, even if this call moves the
                // clock to 5.25.
                const double end = now + (length - before) / v.def.pitch;
                if (Track* track = FindTrack(v.id))
                    ClosePiece(*track, end);
                Record(AudioEvent::Kind::Finish, v, end);
            }
        }
    // Updated last, because the end times above are measured from the old clock.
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

// Null also for a voice made while keepHistory was off, so callers check before touching a track.
HeadlessAudioDevice::Track* HeadlessAudioDevice::FindTrack(VoiceId id)
{
    // Voices are made in id order and never reused, so the track of a live voice is found by halving.
    auto it = std::lower_bound(tracks.begin(), tracks.end(), id,
                               [](const Track& t, VoiceId want) { return t.start.voice < want; });
    return it == tracks.end() || it->start.voice != id ? nullptr : &*it;
}

void HeadlessAudioDevice::OpenPiece(Track& track, const Voice& v)
{
    if (paused || v.held)
        return; // a paused voice is silent; ResumeAll or ResumeVoice opens its next stretch
    track.pieces.push_back(
        Piece{.start = now, .clipPos = v.position, .gain = v.def.gain, .pitch = v.def.pitch});
}

// A piece is open while its end lies below its start; a closed or missing one is left alone, so
// closing twice does no harm. Holding the end at or above the start makes sure the piece then
// reads as closed.
void HeadlessAudioDevice::ClosePiece(Track& track, double at)
{
    if (!track.pieces.empty() && track.pieces.back().end < track.pieces.back().start)
        track.pieces.back().end = std::max(at, track.pieces.back().start);
}

std::vector<float> HeadlessAudioDevice::MixDown(int sampleRate, const VoiceFilter& filter) const
{
    ENGINE_ASSERT(sampleRate > 0, "HeadlessAudioDevice::MixDown: sample rate must be positive");
    // 0.2 s at 1000 frames per second gives frames 0 to 199. The small subtraction keeps a product
    // rounded up just past 200 from adding a frame.
    const auto total = static_cast<int64_t>(std::ceil(now * sampleRate - 1e-9));
    std::vector<float> mix(static_cast<size_t>(std::max<int64_t>(0, total)), 0.0f);
    for (const Track& track : tracks)
    {
        if (filter && !filter(track.start))
            continue;
        const AudioClip& clip = *track.clip;
        const int64_t frames = clip.Frames();
        if (frames == 0)
            continue;
        const int channels = clip.Channels();
        // The clip's level at frame i, channels averaged.
        auto at = [&](int64_t i) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = static_cast<size_t>(i * channels + c);
                sum += clip.IsFloat() ? clip.SamplesFloat()[k] : clip.Samples16()[k] / 32768.0f;
            }
            return sum / static_cast<float>(channels);
        };
        const double length = static_cast<double>(frames) / clip.SampleRate();
        for (const Piece& p : track.pieces)
        {
            if (p.gain <= 0.0f)
                continue;
            const double end = p.end < p.start ? now : p.end;
            // A frame belongs to the piece whose time span holds it; the tolerance keeps 0.2 s x 1000 at
            // frame 200 whatever the rounding of the product.
            constexpr double tolerance = 1e-9;
            const auto first = static_cast<int64_t>(std::ceil(p.start * sampleRate - tolerance));
            // Both bounds round the same way and the last is excluded, so two pieces that meet
            // neither share a frame nor leave a gap.
            const auto last = std::min(total, static_cast<int64_t>(std::ceil(end * sampleRate - tolerance)));
            for (int64_t f = first; f < last; ++f)
            {
                const double since = static_cast<double>(f) / sampleRate - p.start;
                double pos = std::max(0.0, p.clipPos + since * p.pitch);
                if (track.loop)
                    pos = std::fmod(pos, length);
                else if (pos >= length)
                    break;
                // Linear interpolation between the two clip frames around the position.
                const double exact = pos * clip.SampleRate();
                const int64_t i = std::min(frames - 1, static_cast<int64_t>(exact)); // a product may round up
                const float frac = static_cast<float>(exact - static_cast<double>(i));
                // After the last clip frame a loop blends into frame 0, while a one-shot holds its
                // last level. In a 1000 Hz clip, position 0.0025 s gives exact = 2.5, the mean of
                // frames 2 and 3.
                const int64_t next = i + 1 < frames ? i + 1 : (track.loop ? 0 : i);
                const float value = at(i) + (at(next) - at(i)) * frac;
                mix[static_cast<size_t>(f)] += p.gain * value;
            }
        }
    }
    return mix;
}

// Gain and pitch are read from the voice, so callers change it first and record afterwards.
void HeadlessAudioDevice::Record(AudioEvent::Kind kind, const Voice& v, double time)
{
    if (!keepHistory)
        return;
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
