#include "game/content/CourseReach.h"

#include "game/content/CourseRoute.h"
#include "game/shell/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <queue>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace content {
namespace {


/// A point in the frame of a box kind turned about y (its centre at the origin).
glm::vec3 Local(const CourseObject& box, glm::vec3 p)
{
    const float yaw = glm::radians(box.rotation.y);
    const glm::vec3 d = p - box.position;
    // Inverse of the yaw: engine Euler y turns +z towards +x.
    return {d.x * std::cos(yaw) - d.z * std::sin(yaw), d.y, d.x * std::sin(yaw) + d.z * std::cos(yaw)};
}

bool InFootprint(const CourseObject& box, float x, float z)
{
    const glm::vec3 l = Local(box, {x, box.position.y, z});
    return std::fabs(l.x) <= box.size.x * 0.5f && std::fabs(l.z) <= box.size.z * 0.5f;
}

bool Inside(glm::vec3 l, glm::vec3 centre, glm::vec3 size)
{
    const glm::vec3 d = glm::abs(l - centre);
    return d.x <= size.x * 0.5f && d.y <= size.y * 0.5f && d.z <= size.z * 0.5f;
}

/// Whether a car centred at `p` touches any "EndUp" box; `reach` is the car's half size, added to the boxes.
bool HitsEndUp(const std::vector<const CourseObject*>& ups, glm::vec3 p, glm::vec3 reach = glm::vec3(0.0f))
{
    for (const CourseObject* u : ups)
        if (Inside(Local(*u, p), glm::vec3(0.0f), u->size + 2.0f * reach))
            return true;
    return false;
}

float LowestEndUp(const std::vector<const CourseObject*>& ups)
{
    float low = std::numeric_limits<float>::infinity();
    for (const CourseObject* u : ups)
        low = std::min(low, u->Min().y);
    return low;
}

constexpr glm::vec3 carHalf = carSize * 0.5f;

/// How far each obstacle kind reaches along z from its foot, at scale 1 (the templates' own bands).
struct Band
{
    float back, front;
};
constexpr Band obstacleBands[] = {
    {-0.25f, 0.25f}, {-0.95f, 0.95f}, {-0.12f, 0.12f}, {-0.2f, 0.2f},
    {-0.2f, 0.2f},   {-0.05f, 1.0f},  {-1.75f, 1.75f}, {-0.25f, 0.25f},
};
// The cars wait at z = 0 until "GO!", their bodies reaching to z = 1.
constexpr float startClearZ = 2.0f;

std::string Fmt(const char* format, double a, double b = 0, double c = 0, double d = 0)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

} // namespace

float FrameTime()
{
    return DrawScript::NominalFrameTime();
}

float CruiseSpeed()
{
    return static_cast<float>(StandardAssets::Settings::carSpeed);
}

float OpponentRoadEndZ()
{
    return DrawScript::OpponentRoadLength(); // from the start points at z = 0
}

float StoppingDistance(int racers)
{
    return FollowScript::StoppingDistance(CruiseSpeed(), racers);
}

float MinimumInk(const Course& course)
{
    // Drawing over ground is free, elsewhere each committed point costs one; the road starts with two.
    const float spacing = StandardAssets::Settings::drawDistance;
    const Way way = CheapestWay(course, [&](glm::vec2 a, glm::vec2 b, float length) {
        return OverGround(course, (a + b) * 0.5f) ? 0.0f : length / spacing;
    });
    return way.points.empty() ? -1.0f : 2.0f + way.cost;
}

Launch RampLaunch(glm::vec3 entry, glm::vec3 approach, int inkLeft, int racers)
{
    // The run-out: each frame first the commit check (one point per drawDistance moved), then the move at
    // rampSpeed forward, rising by height/rampRise of the step until the climb is 45 degrees. The commit
    // after the last paid one ends the drawing.
    const float spacing = StandardAssets::Settings::drawDistance;
    const glm::vec3 dir = glm::length(approach) > 0.0f ? glm::normalize(approach) : glm::vec3(0, 0, 1);
    glm::vec3 p = entry;
    glm::vec3 last = entry - dir * (0.9f * spacing); // the last commit lies up to a spacing behind the entry
    std::vector<glm::vec3> road{last};
    int length = inkCapacity - std::max(0, inkLeft);
    bool inkLeftNow = true;
    for (int f = 0; f < 100000 && inkLeftNow; ++f)
    {
        if (glm::distance(p, last) >= spacing)
        {
            last = p;
            road.push_back(p);
            if (length >= inkCapacity)
                inkLeftNow = false;
            ++length;
        }
        if (inkLeftNow)
        {
            const float a = rampSpeed * FrameTime();
            p.y += std::clamp(p.y * a / DrawScript::rampRise, 0.0f, a);
            p.z += a;
        }
    }
    float s = 0.0f; // road from the end's face (where the car is set to its end speed) to the top
    for (size_t i = 1; i < road.size(); ++i)
        s += glm::distance(road[i - 1], road[i]);
    s = std::max(0.0f, s - 0.9f * spacing);
    // Past the course end the car gains speed once per racer and frame.
    const float cruise = CruiseSpeed();
    const float speed = std::sqrt(cruise * cruise + 2.0f * (FollowScript::endRate * racers) * s);
    const glm::vec3 top = road.back();
    const glm::vec3 tangent = glm::normalize(road.back() - road[road.size() - 2]);
    return {top, tangent * speed, s, std::move(road)};
}

Finish FlyOff(const Course& course, const Launch& launch)
{
    Finish f;
    const auto ups = course.All(CourseKind::EndUp);
    if (ups.empty())
        return f;
    const glm::vec3 lift{0.0f, carAboveRoad, 0.0f};
    for (size_t i = 1; i < launch.ramp.size(); ++i)
        for (float t : {0.25f, 0.5f, 0.75f, 1.0f})
        {
            // A point of the ramp touching "EndUp" needs the whole car there, not its corner.
            const glm::vec3 p = glm::mix(launch.ramp[i - 1], launch.ramp[i], t) + lift;
            if (HitsEndUp(ups, p))
            {
                f.caught = f.onRamp = true;
                f.where = p;
                return f;
            }
        }
    const float floor = LowestEndUp(ups) - 60.0f;
    constexpr float step = 1.0f / 240.0f;
    glm::vec3 p = launch.position + lift, v = launch.velocity;
    for (int i = 0; i < 240 * 30 && p.y > floor; ++i)
    {
        v.y -= gravity * step;
        p += v * step;
        f.flight += step;
        if (HitsEndUp(ups, p))
        {
            f.caught = true;
            f.where = p;
            // Where it comes to rest: on a deck below the hit, or in front of a wall on the deck there.
            const glm::vec3 before = p - glm::normalize(glm::vec3(v.x, 0.0f, v.z) + glm::vec3(0, 0, 1e-6f)) *
                                             (carHalf.z + 0.5f);
            for (const CourseObject* u : ups)
                if (InFootprint(*u, before.x, before.z) && u->Max().y <= p.y + 0.5f)
                    f.rests = true;
            return f;
        }
    }
    return f;
}

bool Catches(const Course& course, const Launch& launch, glm::vec3* where)
{
    const Finish f = FlyOff(course, launch);
    if (where && f.caught)
        *where = f.where;
    return f.caught;
}

namespace {

/// The course end must hold the draw point's height, span the draw reach unturned and hold the
/// opponents' road ends.
void CheckEnd(const CourseObject& end, std::vector<std::string>& problems)
{
    if (end.Min().y > playerDrawHeight || end.Max().y < playerDrawHeight)
        problems.push_back(Fmt("the course end spans y = %g..%g; the draw point rides at y = %g", end.Min().y,
                               end.Max().y, playerDrawHeight));
    if (end.rotation.y != 0.0f || end.Min().x > -DrawReach() || end.Max().x < DrawReach())
        problems.push_back(
            Fmt("the course end must span x = %g..%g unturned, so every drawing enters it head on",
                -DrawReach(), DrawReach()));
    if (end.Max().z < OpponentRoadEndZ() + 1.0f || end.Min().y > opponentDrawHeight)
        problems.push_back(Fmt("the course end reaches to z = %g; it must hold the opponents' road ends at "
                               "z = %g (to z = %g at least), so their cars fly off their roads too",
                               end.Max().z, OpponentRoadEndZ(), OpponentRoadEndZ() + 1.0f));
}

/// A stop volume of the course file stands still. A car entering it at cruise speed rolls at most
/// StoppingDistance(2) with two racers (half that with four), less than its own length plus any depth:
/// it comes to rest inside and would wait there for good. Obstacles bring their own volumes, which ride
/// with their moving parts; a standing one may only lie off the racers' roads.
std::optional<std::string> StopFault(const Course& course)
{
    for (const CourseObject* stop : course.All(CourseKind::Stop))
    {
        const float rolls = StoppingDistance(2);
        const float holds = stop->size.z * std::cos(glm::radians(stop->rotation.y)) + carSize.z;
        const bool onRoads = stop->Min().x < DrawReach() + carHalf.x && stop->Max().x > -DrawReach() - carHalf.x &&
                             stop->Min().y < playerDrawHeight + carAboveRoad + carHalf.y &&
                             stop->Max().y > opponentDrawHeight && stop->Max().z > -carHalf.z &&
                             stop->Min().z < OpponentRoadEndZ() + carHalf.z;
        if (onRoads && rolls < holds + 1e-3f)
            return Fmt(
                "a stop volume at z = %g holds a car for good: a car at cruise speed rolls %g units (%g "
                "with four racers) after it lets go, less than its own length plus the volume's depth "
                "(%g), so it comes to rest inside; obstacles bring stop volumes that ride with them",
                stop->position.z, rolls, StoppingDistance(4), holds);
    }
    return std::nullopt;
}

/// No obstacle may reach onto the cars waiting at the start or into the course end.
std::optional<std::string> ObstacleFault(const Course& course, const CourseObject& end)
{
    for (const CourseObject* o : course.All(CourseKind::Obstacle))
    {
        const Band band = obstacleBands[static_cast<int>(o->obstacle)];
        const float back = o->position.z + band.back * o->scale.z,
                    front = o->position.z + band.front * o->scale.z;
        if (o->rotation.y == 0.0f && back < startClearZ && front > -startClearZ)
            return std::string(ObstacleName(o->obstacle)) +
                   Fmt(" obstacle at z = %g reaches z = %g..%g, onto the cars waiting at the start",
                       o->position.z, back, front);
        if (front > end.Min().z)
            return Fmt("an obstacle at z = %g reaches z = %g, into the course end, where the cars "
                       "run out and fly",
                       o->position.z, front);
    }
    return std::nullopt;
}

/// The least ink a drawing into the course end takes must be there.
std::optional<std::string> InkFault(float ink)
{
    if (ink < 0.0f)
        return Fmt("the course end cannot be reached by drawing within |x| <= %g before z = %g", DrawReach(),
                   maxDrawZ);
    if (ink >= inkCapacity)
        return Fmt("reaching the course end takes at least %.0f points of ink; there are %g", ink,
                   inkCapacity);
    return std::nullopt;
}

/// Every launch the player's drawing can give: any ink left from none to the most, entering anywhere
/// across the end, head on or slanting in. "EndUp" must catch each in flight, with a deck to rest on.
std::optional<std::string> LaunchFault(const Course& course, const CourseObject& end, float ink, int racers)
{
    const int mostLeft = inkCapacity - static_cast<int>(std::floor(ink));
    const float entryZ = end.Min().z;
    const glm::vec3 approaches[] = {{0, 0, 1}, {0.7071f, 0, 0.7071f}, {-0.7071f, 0, 0.7071f}};
    for (int left = 0; left <= mostLeft; ++left)
        for (float x : {-DrawReach(), -0.5f * DrawReach(), 0.0f, 0.5f * DrawReach(), DrawReach()})
            for (const glm::vec3& approach : approaches)
            {
                const Launch l = RampLaunch({x, playerDrawHeight, entryZ}, approach, left, racers);
                const Finish f = FlyOff(course, l);
                // One example is enough to act on.
                if (!f.caught)
                    return Fmt("\"endUp\" misses the player's car with %.0f ink left, entering the "
                               "end at x = %g (launch at z = %.1f, height %.1f)",
                               left, x, l.position.z, l.position.y);
                if (f.onRamp)
                    return Fmt("the run-out ramp with %.0f ink left runs into \"endUp\" at z = %.1f, "
                               "height %.1f; it must run out in front of it, so the car flies",
                               left, f.where.z, f.where.y);
                if (!f.rests)
                    return Fmt("the car launched with %.0f ink left hits \"endUp\" at z = %.1f, "
                               "height %.1f, with no deck in front to come to rest on",
                               left, f.where.z, f.where.y);
            }
    return std::nullopt;
}

/// The racers' cars ride their roads (within the draw reach, up to the opponents' road ends) and must
/// never touch "EndUp" there; nor may the player's car on its drawn road before the course end.
/// Opponents flying off their roads' ends may land on "EndUp": only the player's car wins there.
std::optional<std::string> RoadsFault(const std::vector<const CourseObject*>& ups)
{
    const glm::vec3 reach = carHalf + glm::vec3(0.1f);
    for (float z = -10.0f; z <= OpponentRoadEndZ(); z += 0.5f)
        for (float x = -DrawReach(); x <= DrawReach(); x += 0.5f)
            for (float y : {opponentDrawHeight, playerDrawHeight})
                if (HitsEndUp(ups, {x, y + carAboveRoad, z}, reach))
                    return Fmt("\"endUp\" reaches into the racers' roads at x = %g, z = %g", x, z);
    return std::nullopt;
}

} // namespace

std::vector<std::string> CheckFinish(const Course& course, int racers)
{
    const auto ends = course.All(CourseKind::End);
    const auto ups = course.All(CourseKind::EndUp);
    if (ends.empty() || ups.empty())
        return {"no course end or no \"endUp\" object"};
    const CourseObject& end = *ends[0];

    // The end's own faults are listed together; after them the first fault of each check ends the list.
    std::vector<std::string> problems;
    CheckEnd(end, problems);
    auto first = [&](std::optional<std::string> fault) {
        if (fault)
            problems.push_back(std::move(*fault));
        return fault.has_value();
    };
    if (first(StopFault(course)) || first(ObstacleFault(course, end)))
        return problems;
    const float ink = MinimumInk(course);
    if (first(InkFault(ink)) || !problems.empty())
        return problems;
    if (!first(LaunchFault(course, end, ink, racers)))
        first(RoadsFault(ups));
    return problems;
}

} // namespace content
