#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

/// Every sound effect of the race goes through here: one pooled source per sound type, a random clip of
/// the type per play, and a short block after each play so a burst of requests sounds once. Besides the
/// race's six effects it plays the rewards around them: the stingers at a level's end and the kit's click.
class SoundManager : public engine::Component
{
public:
    enum class SoundType : int32_t
    {
        SpeedItem,
        ShieldItem,
        Countdown,
        GO,
        ShieldBroken,
        Crash,
        Win,   // the level's end: the win panel shows
        Lose,  // the lose panel shows
        Click, // a button of the interface kit was clicked
    };

    /// One entry of the sound table.
    struct Sounds
    {
        std::string soundName; // kept equal to the name of `sound`
        SoundType sound = SoundType::SpeedItem;
        std::vector<std::shared_ptr<engine::AudioClip>> audioClip; // one is picked per play; may be empty
    };

    static constexpr float blockTime = 0.08f; // s a type stays blocked after a play
    /// Level of every effect source: room under full scale for the engines and the music, and for a crash,
    /// an item and a second crash sounding together.
    static constexpr float effectsVolume = 0.45f;

    std::vector<Sounds> sounds; // the table: needs an entry per type

    /// Plays a random clip of `sound` now, or after `delay` s of scaled time. Dropped while the type is
    /// blocked (within 0.08 s of its last play) or before the manager's first frame.
    static void PlaySound(SoundType sound, float volume, float pitch, float delay);
    static const char* Name(SoundType sound);
    static SoundManager* Current() { return scr; }

    bool CanPlay(SoundType sound) const; // for tests and tools
    /// True while an effect still sounds: the music steps back under it.
    bool IsSounding() const;

protected:
    void OnStart() override;
    void OnUpdate() override { SetTime(); }
    void OnDestroy() override;
    void OnEditorChange() override;

private:
    void _PlaySound(SoundType sound, float volume, float pitch);
    engine::Routine SoundDelay(SoundType sound, float volume, float delay, float pitch);
    const std::vector<std::shared_ptr<engine::AudioClip>>* GetClip(SoundType type) const;
    void SetTime();
    void CreateAudioScource();

    inline static SoundManager* scr = nullptr;
    std::vector<engine::Ref<engine::AudioSource>> audioSource; // source i plays type i
    int soundCounts = 0;
    std::vector<float> t;      // s since type i was played, while it is blocked
    std::vector<bool> canPlay; // type i may play now
};
