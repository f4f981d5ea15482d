#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "game/race/FollowScript.h"

namespace app {

/// What the bot watches during a race, as a player does: the obstacles near the road, frame after frame,
/// and the way its car would take. Told each frame where every obstacle stands, it answers whether the
/// car meets one within the next seconds if it drives on, or if the finger is lifted now.
///
/// The course's obstacles move to and fro, round and round, always the same way: where an obstacle has
/// been seen in the pose it has now (and coming from the poses it just had), it is expected to go round
/// again as it went since. One not yet seen round its motion is expected to carry on as it moved in the
/// last frame (frames of the length of the last one).
class RoadWatcher
{
public:
    /// An obstacle's solid box in its object's space (its collider's centre included).
    struct Box
    {
        glm::vec3 low{0.0f}, high{0.0f};
    };

    /// The car and its road, as they are now.
    struct Car
    {
        std::function<glm::vec3(float)> road; ///< the place on the road `distance` units from its start
        float at = 0.0f;                      ///< the car's distance along its road
        float speed = 0.0f;                   ///< units per second
        float top = 12.0f;                    ///< what it speeds up to with the finger down
    };

    /// Units per second lost or gained each second: the race's rate for one drive step, the slowest a car
    /// changes speed (the race applies it once per racer each frame).
    static constexpr float brake = FollowScript::throttleRate;
    static constexpr float carReach = FollowScript::bodySize.z * 0.5f;         ///< from its place to its front
    static constexpr float carRadius = FollowScript::bodySize.x * 0.5f + 0.05f; ///< half its width, and room
    static constexpr float carMiddle = 0.4f; ///< height above its road at which it looks for obstacles
    static constexpr float lookAhead = 2.5f;  ///< s looked ahead with the finger down all the way
    static constexpr float planStep = 0.2f;   ///< s between the ways tried
    static constexpr float planLongest = 2.0f; ///< s: the longest hold and the longest wait tried
    static constexpr float driveAfter = 1.5f; ///< s looked at after a wait: it must lead past the obstacle
    static constexpr int historyFrames = 600; ///< poses kept of each obstacle

    void Clear() { tracks.clear(); }
    /// Begins a frame's look, `seconds` after the last one.
    void BeginFrame(float seconds) { clock += std::max(0.0f, seconds); }
    /// This frame's look at one obstacle: `id` names it from frame to frame.
    void See(const void* id, const Box& shape, const glm::mat4& toWorld);
    /// Ends the frame's look: obstacles not seen in it are forgotten.
    void EndFrame();

    /// A way of driving from now: the finger down for `holdFor` seconds, lifted for `waitFor`, then down
    /// again (and looked at for `driveAfter` more).
    struct Plan
    {
        float holdFor = 0.0f;
        float waitFor = 0.0f;
        /// This plan `elapsed` seconds after it began: what is left of it.
        Plan After(float elapsed) const;
        bool Lifted(float elapsed) const { return elapsed >= holdFor && elapsed < holdFor + waitFor; }
        bool Done(float elapsed) const { return elapsed >= holdFor + waitFor; }
    };

    /// The way to drive from now. With the finger down all the way over `lookAhead`, if that meets no
    /// obstacle; otherwise the first that meets none of: down for a while, lifted for a while, down again
    /// (a wait put off as long as can be), then lifted at once for a while; nothing when every way
    /// meets one. `frameSeconds`: the length of a frame; `leastHold`: the shortest while down before a
    /// wait worth starting with (a car that waits now goes on only for a good stretch, not inch by inch).
    std::optional<Plan> Advise(const Car& car, float frameSeconds, float leastHold = planStep) const;

    /// Whether the car meets an obstacle driving by `plan`.
    bool Meets(const Car& car, float frameSeconds, const Plan& plan) const;

    size_t Watched() const { return tracks.size(); }

private:
    struct Pose
    {
        double time = 0.0;           ///< s on the watcher's clock
        glm::mat4 toLocal{1.0f};
        std::array<glm::vec3, 3> marks{}; ///< the box's middle and two corners in the world
    };
    struct Track
    {
        Box shape;
        glm::vec3 scale{1.0f}; ///< world units per local unit along each axis, as now
        std::deque<Pose> poses; ///< oldest first; the last is this frame's
        double round = 0.0;     ///< Recall() as of this frame
        bool seen = false;
    };

    /// How many seconds ago the obstacle last stood as it stands now (coming the same way): its round;
    /// 0 where it was never seen so.
    static double Recall(const Track& t);
    /// The way into its space as it was at `time` on the watcher's clock (the nearest pose seen).
    static const glm::mat4& At(const Track& t, double time);
    /// The ways into every watched obstacle's space, frame by frame from now over `frames`.
    struct Foresight;
    Foresight Foresee(float frameSeconds, float seconds) const;
    static bool Meets(const Foresight& f, const Car& car, float frameSeconds, const Plan& plan);

    std::map<const void*, Track> tracks;
    double clock = 0.0; ///< s: this frame's time
};

} // namespace app
