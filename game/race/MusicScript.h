#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
}

/// The light music under the menu and the race: one looping source that fades in when the scene starts
/// and steps back while a sound effect plays, so the effects and stingers stand out.
class MusicScript : public engine::Component
{
public:
    static constexpr float fullVolume = 0.2f;  // the music on its own
    static constexpr float duckVolume = 0.06f; // under an effect
    static constexpr float fadeIn = 1.0f;      // s from silence to full at the scene's start
    static constexpr float duckTime = 0.05f;   // s to step back when an effect starts
    static constexpr float returnTime = 0.6f;  // s to come back once it is over

    engine::Ref<engine::AudioSource> music; // loops the music's clip

    static MusicScript* Current() { return scr; }
    engine::AudioSource& Source() const { return *music; }

protected:
    void OnCreate() override { scr = this; }
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    inline static MusicScript* scr = nullptr; // this scene's instance; replaced on reload
    float level = 0.0f;                       // 0..1 of the fade-in
    float duck = 1.0f;                        // 1 alone, duckVolume / fullVolume under an effect
};
