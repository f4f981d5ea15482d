/*
 * Finds the cheapest path over a course's ground plan with Dijkstra's search on a grid of (x, z)
 * points. CheapestWay spreads out from the start, asks the caller's cost function about each step
 * and stops at the first settled point deep enough in the course end. DrawingWay supplies a cost
 * that depends on the ground under the step. Step costs must not be negative, or the first goal
 * settled need not be the cheapest.
 */
#include "game/content/CourseRoute.h"

#include "game/content/CourseReach.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace content {
namespace {

constexpr float cell = 0.25f;
constexpr float zLow = -10.0f;

/// (x, z) in the frame of a volume turned about y, relative to its centre.
glm::vec2 Local(const CourseObject& box, glm::vec2 p)
{
    // Turns the offset back by the volume's yaw, so the box can be tested along its own axes: at
    // 90 degrees the offset (0, 1) becomes (-1, 0).
    const float yaw = glm::radians(box.rotation.y);
    const glm::vec2 d = p - glm::vec2(box.position.x, box.position.z);
    return {d.x * std::cos(yaw) - d.y * std::sin(yaw), d.x * std::sin(yaw) + d.y * std::cos(yaw)};
}

bool InBox(const CourseObject& box, glm::vec2 p, float margin)
{
    const glm::vec2 l = Local(box, p);
    return std::fabs(l.x) <= box.size.x * 0.5f - margin && std::fabs(l.y) <= box.size.z * 0.5f - margin;
}

} // namespace

bool OverGround(const Course& course, glm::vec2 p, float margin)
{
    // The margin is taken from each volume alone, so the seam between two touching volumes counts
    // as an edge.
    for (const CourseObject& o : course.objects)
        if (o.kind == CourseKind::Ground && InBox(o, p, margin))
            return true;
    return false;
}

Way CheapestWay(const Course& course, const StepCost& cost, float into, float aside)
{
    const auto ends = course.All(CourseKind::End);
    if (ends.empty())
        return {};
    const CourseObject& end = *ends[0];
    const float reach = DrawReach();
    const int nx = static_cast<int>(std::round(2.0f * reach / cell)) + 1;
    const int nz = static_cast<int>(std::round((maxDrawZ - zLow) / cell)) + 1;
    // Points are numbered column by column: n / nz, a whole division, is the x step and n % nz the
    // z step.
    auto at = [&](int n) { return glm::vec2(-reach + (n / nz) * cell, zLow + (n % nz) * cell); };

    std::vector<float> best(static_cast<size_t>(nx) * nz, std::numeric_limits<float>::infinity());
    std::vector<int> from(best.size(), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int start =
        static_cast<int>(std::round(reach / cell)) * nz + static_cast<int>(std::round(-zLow / cell));
    best[start] = 0.0f;
    open.push({0.0f, start});
    while (!open.empty())
    {
        const auto [c, n] = open.top();
        open.pop();
        // A point is pushed again when a cheaper way to it turns up; this drops the older entry
        // still queued.
        if (c > best[n])
            continue;
        const glm::vec2 p = at(n);
        // Depth is measured along z only: the point `into` units back must be inside the end too.
        if (InBox(end, p, 0.0f) && InBox(end, p - glm::vec2(0.0f, into), 0.0f) &&
            std::fabs(Local(end, p).x) <= aside)
        {
            Way way;
            way.cost = c;
            for (int k = n; k >= 0; k = from[k])
                way.points.push_back(at(k));
            std::reverse(way.points.begin(), way.points.end());
            return way;
        }
        const int i = n / nz, k = n % nz;
        for (int di = -1; di <= 1; ++di)
            for (int dk = -1; dk <= 1; ++dk)
            {
                const int ni = i + di, nk = k + dk;
                // Without the bounds on nk, a step off one column would land in its neighbour.
                if ((di == 0 && dk == 0) || ni < 0 || ni >= nx || nk < 0 || nk >= nz)
                    continue;
                const int m = ni * nz + nk;
                const float length = cell * std::sqrt(static_cast<float>(di * di + dk * dk));
                const float next = c + cost(p, at(m), length);
                if (next < best[m])
                {
                    best[m] = next;
                    from[m] = n;
                    open.push({next, m});
                }
            }
    }
    return {};
}

Way DrawingWay(const Course& course, float margin, float into)
{
    const auto ends = course.All(CourseKind::End);
    if (ends.empty())
        return {};
    // Ink first (1 a unit), then a unit near an edge (0.3), then length (0.01): the way keeps clear of the
    // edges when that costs no ink, and crosses each gap where it is narrowest.
    return CheapestWay(
        course,
        [&](glm::vec2 a, glm::vec2 b, float length) {
            // The midpoint stands for the whole step: a straight step of 0.25 costs 0.25 over a
            // gap, 0.075 near an edge and 0.0025 well inside.
            const glm::vec2 mid = (a + b) * 0.5f;
            if (!OverGround(course, mid))
                return length;
            return length * (OverGround(course, mid, margin) ? 0.01f : 0.3f);
        },
        into, ends[0]->size.x / 6.0f);
}

} // namespace content
