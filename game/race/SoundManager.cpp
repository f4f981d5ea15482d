/*
 * Plays sound effects through one audio source per sound type and drops repeats that come too
 * soon. PlaySound is static and reaches the live manager through scr, which OnStart sets and
 * OnDestroy clears. A request passes the canPlay gate, then _PlaySound picks a clip and closes the
 * gate, and SetTime reopens it after blockTime. Sources, timers and gates are indexed by the
 * type's number, while clips are looked up by the type stored in the table entry.
 */
#include "game/race/SoundManager.h"

#include "engine/core/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/Scene.h"

#include <algorithm>

void SoundManager::PlaySound(SoundType sound, float volume, float pitch, float delay)
{
    if (!scr)
        return;
    const int i = static_cast<int>(sound);
    if (i < 0 || i >= static_cast<int>(scr->canPlay.size()) || !scr->canPlay[i])
        return; // dropped, not queued
    // The gate is tested at the request and not again when the delay ends; a delayed sound closes
    // it only once it plays.
    if (delay != 0.0f)
        scr->StartRoutine(scr->SoundDelay(sound, volume, delay, pitch));
    else
        scr->_PlaySound(sound, volume, pitch);
}

const char* SoundManager::Name(SoundType sound)
{
    switch (sound)
    {
    case SoundType::SpeedItem:
        return "SpeedItem";
    case SoundType::ShieldItem:
        return "ShieldItem";
    case SoundType::Countdown:
        return "Countdown";
    case SoundType::GO:
        return "GO";
    case SoundType::ShieldBroken:
        return "ShieldBroken";
    case SoundType::Crash:
        return "Crash";
    case SoundType::Win:
        return "Win";
    case SoundType::Lose:
        return "Lose";
    case SoundType::Click:
        return "Click";
    }
    return "";
}

bool SoundManager::CanPlay(SoundType sound) const
{
    const int i = static_cast<int>(sound);
    return i >= 0 && i < static_cast<int>(canPlay.size()) && canPlay[i];
}

bool SoundManager::IsSounding() const
{
    return std::any_of(audioSource.begin(), audioSource.end(), [](const engine::Ref<engine::AudioSource>& s) {
        const engine::AudioSource* source = s.Get();
        return source && source->IsPlaying();
    });
}

void SoundManager::OnStart()
{
    scr = this;
    soundCounts = static_cast<int>(sounds.size());
    t.assign(soundCounts, 0.0f);
    // Types start blocked, so nothing plays until SetTime has counted one blockTime.
    canPlay.assign(soundCounts, false);
    CreateAudioScource();
}

void SoundManager::OnDestroy()
{
    // Another manager may have taken scr since; clearing it then would silence that one.
    if (scr == this)
        scr = nullptr;
}

void SoundManager::OnEditorChange()
{
    soundCounts = static_cast<int>(sounds.size());
    for (Sounds& s : sounds)
        s.soundName = Name(s.sound);
}

void SoundManager::_PlaySound(SoundType sound, float volume, float pitch)
{
    const int i = static_cast<int>(sound);
    if (i < 0 || i >= static_cast<int>(audioSource.size()))
        return; // a type without a source: the table is shorter than the types
    const auto* clips = GetClip(sound);
    engine::AudioSource& source = *audioSource[i];
    source.pitch = pitch;
    if (clips && !clips->empty())
    {
        const int k = GetEngine().random.Range(0, static_cast<int>(clips->size()));
        source.PlayOneShot((*clips)[k], volume);
        engine::EventLog::Emit("sound", {{"type", Name(sound)}, {"volume", volume}, {"pitch", pitch}});
    }
    // Closed even when the type has no clips, so an empty entry is blocked like a played one.
    canPlay[i] = false;
}

engine::Routine SoundManager::SoundDelay(SoundType sound, float volume, float delay, float pitch)
{
    co_await engine::WaitForSeconds(delay);
    _PlaySound(sound, volume, pitch);
}

const std::vector<std::shared_ptr<engine::AudioClip>>* SoundManager::GetClip(SoundType type) const
{
    // With duplicate entries the first one wins. The result points into the table, so it holds
    // only while sounds is unchanged.
    for (int i = 0; i < soundCounts && i < static_cast<int>(sounds.size()); ++i)
        if (sounds[i].sound == type)
            return &sounds[i].audioClip;
    return nullptr;
}

void SoundManager::SetTime()
{
    const float dt = GetTime().deltaTime;
    for (int i = 0; i < soundCounts; ++i)
    {
        if (canPlay[i])
            continue;
        // At 60 frames a second, five updates add up to about 0.083 s and pass 0.08. Zeroing the
        // timer on release lets the next block count from zero without _PlaySound touching it.
        t[i] += dt;
        if (t[i] >= blockTime)
        {
            canPlay[i] = true;
            t[i] = 0.0f;
        }
    }
}

void SoundManager::CreateAudioScource()
{
    audioSource.clear();
    for (int i = 0; i < soundCounts; ++i)
    {
        engine::SceneObject& child = GetEngine().scene.Create("AudioSource " + std::to_string(i), &Object());
        engine::AudioSource& source = child.Add<engine::AudioSource>();
        source.volume = effectsVolume;
        audioSource.emplace_back(source);
    }
}
