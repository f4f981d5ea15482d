#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Platform.h"
#include "game/content/CourseFile.h"

namespace engine {
class Engine;
}

namespace app {

/// --autoplay: plays the player's part through the pointer alone, as a player would. It stands between
/// the engine and its back end, throws away the back end's own pointer and touches, and presses, moves
/// and releases a pointer of its own. What it knows of the game is what a player knows: the game events
/// (the same lines as --log-events), the course's file, the screen's size and the drag scale of the
/// settings, and where the panel's button is on the screen. It never reads or changes the race.
///
/// Level after level: taps to start, draws the course's way over the ground towards the course end in
/// strokes up the screen, lets the run-out ramp use the ink, holds the pointer from "GO!" until the level
/// ends, then taps the panel's button.
class AutoPlayer : public engine::Platform
{
public:
    enum class Aim
    {
        Win,      ///< draw the course's way to its end
        WasteInk, ///< draw to the first gap and scribble there until the ink is gone (the level is lost)
    };

    explicit AutoPlayer(engine::Platform& inner, Aim aim = Aim::Win);
    ~AutoPlayer() override;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void PollEvents(engine::Engine& engine) override;
    double FrameSeconds() override { return inner.FrameSeconds(); }
    engine::AppServices& Services() override { return inner.Services(); }
    bool CanRender() const override { return inner.CanRender(); }
    void Render(engine::Engine& engine) override { inner.Render(engine); }
    void EndFrame(engine::Engine& engine) override { inner.EndFrame(engine); }
    bool Paused() const override { return inner.Paused(); }
    void WaitWhilePaused(engine::Engine& engine) override { inner.WaitWhilePaused(engine); }
    bool QuitRequested() const override { return inner.QuitRequested(); }

    enum class Phase
    {
        Loading,   ///< waiting for the game scene
        Menu,      ///< tapping to start
        Drawing,   ///< drawing the way in strokes
        RunOut,    ///< the ramp runs out; waiting for the countdown
        Countdown, ///< waiting for "GO!"
        Racing,    ///< holding the pointer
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
    std::optional<glm::vec2> PanelButton(engine::Engine& engine) const;
    /// World units the draw point moves per pixel of drag.
    float UnitsPerPixel(const engine::Engine& engine) const;

    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 at);
    void Release();

    engine::Platform& inner;
    Aim aim;
    Phase phase = Phase::Loading;
    float phaseTime = 0.0f; ///< s of real time in this phase
    float nextTap = 0.0f;   ///< s into the phase: the next tap on the menu or the panel
    size_t eventsRead = 0;  ///< recorded event lines already read

    // The way being drawn, (x, z) on the course, and where along it the finger is.
    std::vector<glm::vec2> way;
    size_t wayIndex = 0;
    float wayFraction = 0.0f;    ///< between way[wayIndex] and way[wayIndex + 1]
    glm::vec2 strokeStart{0.0f}; ///< world (x, z) where the draw point rested at the stroke's press
    glm::vec2 strokePress{0.0f}; ///< pixels of that press
    bool stroking = false;
    float restTime = 0.0f; ///< s since the last stroke's release

    // The pointer as the bot holds it; fed to the engine each frame.
    bool held = false;
    bool pressNow = false, releaseNow = false;
    glm::vec2 position{0.0f};
};

} // namespace app
