#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
}
class FollowScript;

/// A car's engine: a looping hum on the car whose pitch rises with the car's speed and whose level rises
/// with speed and throttle. Silent while the road is drawn, idling from the countdown on, quiet while the
/// car lies wrecked, silent while the race stands still (time scale 0) and fading out once the level is over.
/// The player's car is heard over the others, and an opponent only near the player's car.
class EngineSound : public engine::Component
{
public:
    static constexpr float idlePitch = 0.8f;        // at a standstill
    static constexpr float cruisePitch = 1.5f;      // at the player's cruising speed
    static constexpr float maxPitch = 2.2f;         // with a boost and after the course end
    static constexpr float playerVolume = 0.18f;    // at cruising speed with the throttle open
    static constexpr float opponentVolume = 0.055f; // the same for an opponent's car
    static constexpr float nearby =
        10.0f; // units from the player's car within which an opponent is heard fully
    static constexpr float farAway = 60.0f; // units beyond which it is not heard

    engine::Ref<FollowScript> car;         // whose speed and throttle it follows
    engine::Ref<engine::AudioSource> tone; // loops the engine's clip

    engine::AudioSource& Source() const { return *tone; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float pitch = idlePitch; // smoothed, as last handed to the source
    float volume = 0.0f;
};
