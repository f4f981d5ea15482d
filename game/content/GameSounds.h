#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

// The sounds around the race's six effects, synthesised like them: the stingers at a level's end, the
// kit's click, the engine's loop and the music's loop.
namespace content {

/// A rising major arpeggio that rings out: the level is won.
std::shared_ptr<engine::AudioClip> WinStinger();
/// Four falling notes, the last one wobbling down: the level is lost.
std::shared_ptr<engine::AudioClip> LoseStinger();
/// A short tick for a button press.
std::shared_ptr<engine::AudioClip> ClickSound();
/// A low, firing hum that loops without a seam; its pitch is the engine's speed.
std::shared_ptr<engine::AudioClip> EngineTone();
/// Eight seconds of light music (four chords, a bass and an arpeggio) that loop without a seam.
std::shared_ptr<engine::AudioClip> MusicLoop();

} // namespace content
