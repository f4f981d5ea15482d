#include "game/race/EngineSound.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/race/DrawScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"
#include "game/shell/Settings.h"
#include "game/shell/Values.h"

namespace {
// Changes smaller than these are not passed on: a cruising car leaves its voice alone instead of sending
// the sound card (and the recorder) a new pitch every frame.
constexpr float pitchStep = 0.004f;
constexpr float volumeStep = 0.002f;
} // namespace

void EngineSound::OnStart()
{
    tone->loop = true;
    tone->pitch = pitch;
    tone->volume = volume;
}

void EngineSound::OnUpdate()
{
    // Started here rather than once: a new sound device (the window's, opened after its first picture)
    // or a source enabled again leaves the loop stopped.
    if (!tone->IsPlaying())
        tone->Play();
    const FollowScript* follow = car.Get();
    const GameManager* gm = GameManager::scr;
    const PlayerScript* me = gm ? gm->GetPlayerMe().Get() : nullptr;
    if (!follow || !me || !me->draw)
        return;
    if (GetTime().timeScale <= 0.0f)
    {
        // The race stands still: so does the engine (it comes back with the race).
        volume = 0.0f;
        if (tone->volume != 0.0f)
            tone->volume = 0.0f;
        return;
    }
    const bool player = follow->IsPlayerCar();
    // The player's cruising speed is the scale: an opponent at its own top speed sounds a little lower.
    const float cruise = 1.2f * static_cast<float>(StandardAssets::Settings::carSpeed);
    const float speed = cruise > 0.0f ? std::max(0.0f, follow->speedNow) / cruise : 0.0f;
    const bool throttle = follow->follow && follow->CanMove() && !follow->reachedEnd;

    float targetPitch =
        std::min(maxPitch, idlePitch + (cruisePitch - idlePitch) * speed + (throttle ? 0.08f : 0.0f));
    float targetVolume = (player ? playerVolume : opponentVolume) *
                         (0.4f + 0.6f * std::min(speed, 1.2f) / 1.2f) * (throttle ? 1.0f : 0.7f);
    if (!player && me->follow)
    {
        // An opponent far from the player's car fades away: the one beside it is heard.
        const float apart = glm::distance(follow->GetPosition(), me->follow->GetPosition());
        targetVolume *= std::clamp(1.0f - (apart - nearby) / (farAway - nearby), 0.0f, 1.0f);
    }
    if (!me->draw->IsEnd() || follow->Dead())
        targetVolume = 0.0f; // nothing to hear while the road is drawn, or from a wreck
    if (StandardAssets::Values::levelCompleted.has_value())
        targetVolume = 0.0f; // the stinger has the stage
    if (!me->draw->IsEnd())
        targetPitch = idlePitch;

    // Pitch glides, the level answers at once to the throttle but fades out slowly at the end.
    const float dt = GetTime().deltaTime;
    pitch += (targetPitch - pitch) * std::min(1.0f, 6.0f * dt);
    const float rate = StandardAssets::Values::levelCompleted.has_value() ? 1.5f : 12.0f;
    volume += (targetVolume - volume) * std::min(1.0f, rate * dt);
    if (std::abs(tone->pitch - pitch) >= pitchStep)
        tone->pitch = pitch;
    if (std::abs(tone->volume - volume) >= volumeStep || (volume < volumeStep && tone->volume != 0.0f))
        tone->volume = volume < volumeStep ? 0.0f : volume;
}
