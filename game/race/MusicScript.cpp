#include "game/race/MusicScript.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/race/SoundManager.h"

void MusicScript::OnStart()
{
    music->loop = true;
    music->volume = 0.0f;
    music->Play();
}

void MusicScript::OnUpdate()
{
    // A new sound device (the window's, opened after its first picture) or a source enabled again leaves
    // the loop stopped: it starts again, from its beginning.
    if (!music->IsPlaying())
        music->Play();
    // Real time: the music goes on under a stopped race, and its fades keep their length.
    const float dt = GetTime().unscaledDeltaTime;
    level = engine::Mathf::MoveTowards(level, 1.0f, dt / fadeIn);
    const SoundManager* effects = SoundManager::Current();
    const float low = duckVolume / fullVolume;
    if (effects && effects->IsSounding())
        duck = engine::Mathf::MoveTowards(duck, low, dt * (1.0f - low) / duckTime);
    else
        duck = engine::Mathf::MoveTowards(duck, 1.0f, dt * (1.0f - low) / returnTime);
    const float volume = fullVolume * level * duck;
    // Unchanged levels are not passed on, so a steady loop sends the sound card nothing.
    if (music->volume != volume)
        music->volume = volume;
}

void MusicScript::OnDestroy()
{
    if (scr == this)
        scr = nullptr;
}
