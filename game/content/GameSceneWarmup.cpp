/*
 * Joins the sprite, sound, music and engine steps into one list, in that order.
 */
#include "game/content/GameSceneWarmup.h"

#include "game/content/GameSounds.h"
#include "game/content/RaceHud.h"
#include "game/content/RaceScene.h"

namespace content {

std::vector<std::function<void()>> GameSceneWarmup()
{
    std::vector<std::function<void()>> steps = RaceHudSpriteSteps();
    for (auto& step : RaceSoundSteps())
        steps.push_back(std::move(step));
    // The clip returned is dropped; MusicLoop's own static keeps it.
    steps.emplace_back([] { MusicLoop(); });
    steps.emplace_back([] { EngineTone(); });
    return steps;
}

} // namespace content
