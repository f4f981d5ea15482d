#pragma once

#include "RaceFixture.h"

#include <glm/vec2.hpp>

#include "engine/scene/Scene.h"
#include "game/race/CountdownScript.h"
#include "game/race/DrawScript.h"
#include "game/race/FollowScript.h"
#include "game/race/GameManager.h"
#include "game/race/PlayerScript.h"

// The real game started the way the app starts it, up to the menu of a level, with helpers that play the
// player's part through the pointer.
class RaceFlow : public RaceFixture
{
protected:
    /// Boots to the menu of level index `level` with `course` as every course (the plain one if none).
    void Boot(int level, engine::Template course = nullptr);
    /// Taps the sky: the level starts.
    void StartLevel();
    /// One drag: press at `from`, move to `to` in `frames` steps, hold `hold` frames, release.
    void Stroke(glm::vec2 from, glm::vec2 to, int frames, int hold = 10);
    /// Draws the plain course's road: over the gap into the course end, then waits for the countdown.
    void DrawIntoTheEnd();
    /// Runs until the countdown has shown "GO!".
    void RunUntilGo();

    PlayerScript& Me() { return *GameManager::scr->GetPlayerMe(); }
    DrawScript& MyRoad() { return *Me().draw; }
    FollowScript& MyCar() { return *Me().follow; }
    glm::vec3 DrawPoint() { return MyRoad().drawPoint->Position(); }
};

/// A course of the race's own pieces: ground slabs over `grounds` (pairs of z), the course end over
/// z `end`..`end` + 50 and the finishing platform beyond it.
engine::Template TestCourse(std::vector<std::pair<float, float>> grounds, float end);
/// The built-in course's ground without its props: ground to z 30, a gap to 42, ground to 70, the end at 72.
engine::Template PlainCourse();
