#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays sounds from a scene object: one clip by Play(), and any number of overlapping one-shots.
/// Changes of volume, pitch and mute reach every voice still sounding on the source, one-shots
/// included, at the next play call or the end of the frame, whichever comes first.
class AudioSource : public Component
{
public:
    std::shared_ptr<AudioClip> clip; ///< what Play() plays
    float volume = 1.0f;             ///< 0..1, multiplies every voice of this source
    float pitch = 1.0f;              ///< playback rate; kept within 0.01..4
    bool loop = false;               ///< Play() repeats the clip until Stop()
    bool mute = false;               ///< voices go on silently
    bool playOnAwake = false;        ///< Play() each time the source is enabled (needs `clip`)

    /// Starts `clip` from its beginning, cutting what Play() started before (one-shots go on).
    /// Nothing without a clip or on a source that is not active and enabled (a warning says which).
    void Play();
    /// Plays `oneShot` once at `volumeScale` × volume, over whatever already sounds here. Dropped while
    /// the sound is switched off (AudioSystem::SetMuted).
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    /// Cuts every voice of this source, one-shots included.
    void Stop();
    /// True while any voice of this source sounds.
    bool IsPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
