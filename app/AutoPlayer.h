#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/RoadWatcher.h"
#include "app/PlatformWrapper.h"
#include "game/content/CourseFile.h"

namespace engine {
class Engine;
}

namespace app {

/// --autoplay: plays the player's part through the pointer alone, as a player would. It stands between
/// the engine and its back end, throws away the back end's own pointer and touches, and presses, moves
/// and releases a pointer of its own. What it knows of the game is what a player knows: the game events
/// (the same lines as --log-events), the course's file, the screen's size and the drag scale of the
/// settings, where the panel's button is on the screen, and what a player watches during the race: where
/// its own car stands on its road, how fast it goes, whether it carries a shield, and the obstacles
/// moving near the road (RoadWatcher). It reads these and never changes the race.
///
/// Level after level: taps to start, draws the course's way over the ground towards the course end in
/// strokes up the screen, lets the run-out ramp use the ink, holds the pointer from "GO!" until the level
/// ends, then taps the panel's button. In the race it lets go where driving on would meet an obstacle and
/// stopping would not, and presses again once the way is clear, or after a while when the obstacle
/// stands still on the road.
class AutoPlayer : public PlatformWrapper
{
public:
    enum class Aim
    {
        Win,      ///< draw the course's way to its end
        WasteInk, ///< draw to the first gap and scribble there until the ink is gone (the level is lost)
        Dawdle,   ///< draw the way to the end, then stand at the start for `dawdle` s of the race, then drive
    };
    /// Seconds after "GO!" a dawdling bot leaves its car standing.
    static constexpr float dawdle = 22.0f;
    /// Whether it taps the panel's button after a level (false: it stays on the panel, the race behind it
    /// runs on).
    bool leavePanels = true;

    explicit AutoPlayer(engine::Platform& inner, Aim aim = Aim::Win);
    ~AutoPlayer() override;

    void PollEvents(engine::Engine& engine) override;

    enum class Phase
    {
        Loading,   ///< waiting for the game scene
        Menu,      ///< tapping to start
        Drawing,   ///< drawing the way in strokes
        RunOut,    ///< the ramp runs out; waiting for the countdown
        Countdown, ///< waiting for "GO!"
        Racing,    ///< holding the pointer, lifting it to wait for an obstacle
        Panel,     ///< the level has ended; tapping the panel's button
    };
    Phase CurrentPhase() const { return phase; }

private:
    struct GameEvent
    {
        std::string name;
        std::string text; ///< "text" field (countdown)
        int level = -1;   ///< "level" field
        int index = -1;   ///< "index" field (scene_loaded)
        bool win = false; ///< "win" field (level_end)
    };

    std::vector<GameEvent> NewEvents();
    void Handle(const GameEvent& e, engine::Engine& engine);
    void Think(engine::Engine& engine, float dt, float realDt);
    void Enter(Phase next);
    void PlanDrawing(int level);
    void DrawStroke(engine::Engine& engine, float dt);
    /// This frame's look at the course's obstacles, `dt` after the last one.
    void Watch(engine::Engine& engine, float dt);
    /// The finger in the race: down, or lifted while an obstacle is waited out.
    void Race(engine::Engine& engine, float dt);
    std::optional<glm::vec2> PanelButton(engine::Engine& engine) const;
    /// World units the draw point moves per pixel of drag.
    float UnitsPerPixel(const engine::Engine& engine) const;

    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 at);
    void Release();

    Aim aim;
    Phase phase = Phase::Loading;
    float phaseTime = 0.0f; ///< s of real time in this phase
    float nextTap = 0.0f;   ///< s into the phase: the next tap on the menu or the panel
    /// The game's events since the bot last looked, of the kinds it acts on; emptied each frame.
    std::vector<GameEvent> unread;

    // The way being drawn, (x, z) on the course, and where along it the finger is.
    std::vector<glm::vec2> way;
    size_t wayIndex = 0;
    float wayFraction = 0.0f;    ///< between way[wayIndex] and way[wayIndex + 1]
    glm::vec2 strokeStart{0.0f}; ///< world (x, z) where the draw point rested at the stroke's press
    glm::vec2 strokePress{0.0f}; ///< pixels of that press
    bool stroking = false;
    float restTime = 0.0f; ///< s since the last stroke's release

    // The race: the obstacles watched, how long the finger has been lifted for one, and how long the
    // car still drives on whatever stands ahead.
    RoadWatcher watcher;
    bool waiting = false;
    float waitTime = 0.0f;
    float driveOnTime = 0.0f;
    std::optional<RoadWatcher::Plan> plan; ///< the way being driven, and for how long (s) it has been
    float planTime = 0.0f;

    // The pointer as the bot holds it; fed to the engine each frame.
    bool held = false;
    bool pressNow = false, releaseNow = false;
    glm::vec2 position{0.0f};
};

} // namespace app
