/*
 * Forwards the play, stop and query calls of a source to the engine's AudioSystem, which keeps the
 * voices, and ties the source's registration there to its enable and disable hooks.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void AudioSource::Play()
{
    GetEngine().GetSystem<AudioSystem>().Play(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale)
{
    GetEngine().GetSystem<AudioSystem>().PlayOneShot(*this, std::move(oneShot), volumeScale);
}

void AudioSource::Stop()
{
    // Without an AudioSystem there are no voices to cut, so the call does nothing.
    if (AudioSystem* audio = GetEngine().FindSystem<AudioSystem>())
        audio->Stop(*this);
}

bool AudioSource::IsPlaying() const
{
    const AudioSystem* audio = GetEngine().FindSystem<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

void AudioSource::OnEnable()
{
    AudioSystem& audio = GetEngine().GetSystem<AudioSystem>();
    // Registration comes first: AudioSystem::Play refuses a source that has no entry yet.
    audio.Register(*this);
    if (playOnAwake && clip)
        audio.Play(*this);
}

void AudioSource::OnDisable()
{
    // A disabled or destroyed source falls silent at once.
    if (AudioSystem* audio = GetEngine().FindSystem<AudioSystem>())
        audio->Unregister(*this);
}

} // namespace engine
