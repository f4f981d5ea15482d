/*
 * Remembers where each obstacle stood over the past frames, works out from that where it will
 * stand, and steps an imagined car through that future to find a plan that meets nothing. A frame
 * runs as BeginFrame, See for each obstacle, then EndFrame, which drops what was not seen and
 * stores each remaining obstacle's round. Advise and Meets come after that, since they use the
 * stored round. For both, Foresee lays out the obstacles frame by frame, and the static Meets
 * tests the car against that layout.
 */
#include "app/RoadWatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vector_relational.hpp>

namespace app {
namespace {

constexpr int matchFrames = 3;          // poses compared when recalling: now and the two before
constexpr float matchTolerance = 0.06f; // units a mark may lie off, on average, to count as the same pose

// Whether a ball of `radius` world units at `point` touches the box, `toLocal` being the way into its space.
bool Touches(const RoadWatcher::Box& box, const glm::mat4& toLocal, glm::vec3 scale, glm::vec3 point,
             float radius)
{
    const glm::vec3 p(toLocal * glm::vec4(point, 1.0f));
    // The radius is in world units and the box in local ones: on an axis scaled by 2, a radius of
    // 0.6 grows the box by 0.3. The grown box keeps square corners, so a ball just off a corner
    // already counts as touching.
    const glm::vec3 grow = glm::vec3(radius) / scale;
    return glm::all(glm::greaterThanEqual(p, box.low - grow)) && glm::all(glm::lessThanEqual(p, box.high + grow));
}

float Distance(const std::array<glm::vec3, 3>& a, const std::array<glm::vec3, 3>& b)
{
    return glm::distance(a[0], b[0]) + glm::distance(a[1], b[1]) + glm::distance(a[2], b[2]);
}

} // namespace

void RoadWatcher::See(const void* id, const Box& shape, const glm::mat4& toWorld)
{
    Track& t = tracks[id];
    t.shape = shape;
    t.seen = true;
    // Each column's length is the world size of one local unit. Touches divides by it, so it is
    // kept above zero.
    for (int axis = 0; axis < 3; ++axis)
        t.scale[axis] = std::max(glm::length(glm::vec3(toWorld[axis])), 1e-4f);
    Pose pose;
    pose.time = clock;
    pose.toLocal = glm::inverse(toWorld);
    // Three points rather than one, so that an obstacle turning about its own middle still shows a
    // changed pose.
    pose.marks = {glm::vec3(toWorld * glm::vec4((shape.low + shape.high) * 0.5f, 1.0f)),
                  glm::vec3(toWorld * glm::vec4(shape.low, 1.0f)), glm::vec3(toWorld * glm::vec4(shape.high, 1.0f))};
    t.poses.push_back(pose);
    if (t.poses.size() > static_cast<size_t>(historyFrames))
        t.poses.pop_front();
}

void RoadWatcher::EndFrame()
{
    for (auto it = tracks.begin(); it != tracks.end();)
    {
        // The history goes with the track, so an obstacle that comes back starts again with one
        // pose and no round.
        if (!it->second.seen)
            it = tracks.erase(it);
        else
        {
            it->second.seen = false;
            it->second.round = Recall(it->second);
            ++it;
        }
    }
}

double RoadWatcher::Recall(const Track& t)
{
    // The candidates run from 2 to now - 4, so with fewer than seven poses the loop finds nothing
    // and the result is 0.
    const int n = static_cast<int>(t.poses.size());
    const int now = n - 1;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    // Not the last few frames: an obstacle in motion would match itself there as if it stood still.
    for (int j = matchFrames - 1; j < now - matchFrames; ++j)
    {
        float d = 0.0f;
        // Comparing three poses in a row tells the direction too: an obstacle passing the same
        // spot on its way back does not match.
        for (int i = 0; i < matchFrames; ++i)
            d += Distance(t.poses[static_cast<size_t>(now - i)].marks, t.poses[static_cast<size_t>(j - i)].marks);
        // On a tie the older pose stays. An obstacle standing still thus gets almost its whole
        // history as its round, which foretells the same pose anyway.
        if (d < bestDistance)
        {
            bestDistance = d;
            best = j;
        }
    }
    // Each Distance adds three marks and three frames are summed, so the limit is 0.06 * 3 * 3 =
    // 0.54.
    if (best < 0 || bestDistance > matchTolerance * 3.0f * matchFrames)
        return 0.0;
    return t.poses.back().time - t.poses[static_cast<size_t>(best)].time;
}

const glm::mat4& RoadWatcher::At(const Track& t, double time)
{
    // The search needs the poses in order of time, which holds because the clock never runs back.
    // There must be at least one pose.
    auto after = std::lower_bound(t.poses.begin(), t.poses.end(), time,
                                  [](const Pose& p, double when) { return p.time < when; });
    if (after == t.poses.end())
        return t.poses.back().toLocal;
    if (after != t.poses.begin() && time - std::prev(after)->time < after->time - time)
        --after;
    return after->toLocal;
}

struct RoadWatcher::Foresight
{
    int frames = 0;
    struct Seen
    {
        const Track* track;
        std::vector<glm::mat4> toLocal; // [k]: k frames from now
    };
    std::vector<Seen> obstacles;
    // Whether the car's body at a place on the road (in twentieths of a unit) meets an obstacle at a
    // frame: asked again and again by the ways tried, so kept.
    mutable std::unordered_map<int64_t, bool> met;
};

RoadWatcher::Plan RoadWatcher::Plan::After(float elapsed) const
{
    Plan left;
    // With a hold of 1 s and a wait of 0.6 s, 0.5 s and 0.6 s are left after 0.5 s, and 0 s and
    // 0.4 s after 1.2 s.
    left.holdFor = std::max(0.0f, holdFor - elapsed);
    left.waitFor = std::max(0.0f, holdFor + waitFor - std::max(elapsed, holdFor));
    return left;
}

RoadWatcher::Foresight RoadWatcher::Foresee(float frameSeconds, float seconds) const
{
    Foresight f;
    f.frames = static_cast<int>(std::ceil(seconds / frameSeconds));
    for (const auto& [id, t] : tracks)
    {
        if (t.poses.empty())
            continue;
        Foresight::Seen seen{&t, std::vector<glm::mat4>(static_cast<size_t>(f.frames) + 1)};
        const double period = t.round;
        const double now = t.poses.back().time;
        seen.toLocal[0] = t.poses.back().toLocal;
        // Not seen so before: on as in the last frame (one frame of that motion, undone, each frame).
        const glm::mat4 step = t.poses.size() >= 2 ? glm::inverse(t.poses[t.poses.size() - 2].toLocal) * t.poses.back().toLocal
                                                   : glm::mat4(1.0f);
        glm::mat4 back(1.0f);
        for (int k = 1; k <= f.frames; ++k)
        {
            if (period > 0.0) // as it went one round ago
            {
                // Wrapping keeps the look inside the recorded round: with a round of 2 s, 2.5 s
                // ahead reads the pose of 1.5 s ago.
                const double ahead = std::fmod(static_cast<double>(k) * frameSeconds, period);
                seen.toLocal[static_cast<size_t>(k)] = At(t, now - period + ahead);
            }
            else
            {
                // A step takes a world point back by one frame of the obstacle's motion. Undoing k
                // of them before today's toLocal gives the same result as moving the obstacle k
                // frames on.
                back = back * step;
                seen.toLocal[static_cast<size_t>(k)] = t.poses.back().toLocal * back;
            }
        }
        f.obstacles.push_back(std::move(seen));
    }
    return f;
}

bool RoadWatcher::Meets(const Foresight& f, const Car& car, float frameSeconds, const Plan& plan)
{
    const glm::vec3 up(0.0f, carMiddle, 0.0f);
    const float seconds = plan.holdFor + plan.waitFor + (plan.waitFor > 0.0f ? driveAfter : 0.0f);
    // The cap keeps k within the toLocal matrices that Foresee filled.
    const int frames = std::min(f.frames, static_cast<int>(std::ceil(seconds / frameSeconds)));
    float speed = std::max(0.0f, car.speed), travelled = 0.0f;
    for (int k = 1; k <= frames; ++k)
    {
        const bool down = !plan.Lifted(static_cast<float>(k - 1) * frameSeconds);
        speed = down ? std::min(car.top, speed + brake * frameSeconds) : std::max(0.0f, speed - brake * frameSeconds);
        travelled += speed * frameSeconds;
        const int64_t place = static_cast<int64_t>(std::lround(travelled * 20.0f));
        // The frame fills the upper 32 bits and the place the lower 32, so no two pairs share a
        // key. The answers hold for one car and one frame length only.
        const int64_t key = static_cast<int64_t>(k) << 32 | (place & 0xffffffff);
        auto [it, isNew] = f.met.try_emplace(key, false);
        if (isNew)
        {
            // Taken from the rounded place, not from `travelled`, so the kept answer does not
            // depend on which plan asked first.
            const float at = car.at + static_cast<float>(place) / 20.0f;
            const glm::vec3 middle = car.road(at) + up, front = car.road(at + carReach) + up;
            for (const Foresight::Seen& o : f.obstacles)
            {
                const glm::mat4& toLocal = o.toLocal[static_cast<size_t>(k)];
                if (Touches(o.track->shape, toLocal, o.track->scale, middle, carRadius) ||
                    Touches(o.track->shape, toLocal, o.track->scale, front, carRadius))
                {
                    it->second = true;
                    break;
                }
            }
        }
        if (it->second)
            return true;
    }
    return false;
}

bool RoadWatcher::Meets(const Car& car, float frameSeconds, const Plan& plan) const
{
    if (tracks.empty() || !car.road || frameSeconds <= 0.0f)
        return false;
    return Meets(Foresee(frameSeconds, plan.holdFor + plan.waitFor + driveAfter), car, frameSeconds, plan);
}

std::optional<RoadWatcher::Plan> RoadWatcher::Advise(const Car& car, float frameSeconds, float leastHold) const
{
    const Plan on{lookAhead, 0.0f};
    if (tracks.empty() || !car.road || frameSeconds <= 0.0f)
        return on;
    // Long enough for the longest plan, 2 + 2 + 1.5 = 5.5 s, so one forecast and its kept answers
    // serve all the ways tried below.
    const Foresight f = Foresee(frameSeconds, std::max(lookAhead, 2.0f * planLongest + driveAfter));
    if (!Meets(f, car, frameSeconds, on))
        return on;
    const int steps = static_cast<int>(std::lround(planLongest / planStep));
    // The small subtraction stops rounding noise from adding a step. A least hold of 0.5 s gives 3
    // steps, or 0.6 s; above 2 s the first loop tries nothing.
    const int fewest = std::max(1, static_cast<int>(std::ceil(leastHold / planStep - 1e-3f)));
    for (int h = steps; h >= fewest; --h) // the wait put off longest first: the car gets on while it can
        for (int w = 1; w <= steps; ++w)
            if (const Plan p{h * planStep, w * planStep}; !Meets(f, car, frameSeconds, p))
                return p;
    for (int w = 1; w <= steps; ++w)
        if (const Plan p{0.0f, w * planStep}; !Meets(f, car, frameSeconds, p))
            return p;
    return std::nullopt;
}

} // namespace app
