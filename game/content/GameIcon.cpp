#include "game/content/GameIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace content {

namespace {

using glm::vec2;
using glm::vec4;

constexpr int roadSegments = 48;

// The road's centre line, a quadratic curve in icon units (0..1, y down): from below the bottom edge up
// to the right, where the drawing stops.
vec2 RoadAt(float t)
{
    const vec2 a{0.30f, 1.08f}, b{0.34f, 0.52f}, c{0.74f, 0.30f};
    const float u = 1.0f - t;
    return u * u * a + 2.0f * u * t * b + t * t * c;
}

struct Road
{
    std::array<vec2, roadSegments + 1> points;
    Road()
    {
        for (int i = 0; i <= roadSegments; ++i)
            points[i] = RoadAt(static_cast<float>(i) / roadSegments);
    }
    // Distance to the centre line and where along it (0..1) the nearest point lies.
    void Nearest(vec2 p, float& distance, float& along) const
    {
        distance = 1e9f;
        along = 0.0f;
        for (int i = 0; i < roadSegments; ++i)
        {
            const vec2 a = points[i], ab = points[i + 1] - a;
            const float s = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            const float d = glm::length(p - (a + s * ab));
            if (d < distance)
            {
                distance = d;
                along = (static_cast<float>(i) + s) / roadSegments;
            }
        }
    }
};

// Signed distance to a rounded square filling the icon with a margin; negative inside.
float RoundedSquare(vec2 p, float margin, float radius)
{
    const vec2 half{0.5f - margin - radius};
    const vec2 q = glm::abs(p - vec2{0.5f}) - half;
    return glm::length(glm::max(q, vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Signed distance to a box of half size `half` turned by the angle whose cosine and sine are `dir`.
float TurnedBox(vec2 p, vec2 centre, vec2 dir, vec2 half, float radius)
{
    const vec2 d = p - centre;
    const vec2 local{glm::dot(d, dir), glm::dot(d, vec2{-dir.y, dir.x})};
    const vec2 q = glm::abs(local) - half + vec2{radius};
    return glm::length(glm::max(q, vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// `above` laid over an opaque `below` by its alpha.
vec4 Over(vec4 below, vec4 above)
{
    vec4 out = glm::mix(below, above, above.a);
    out.a = below.a;
    return out;
}

// The picture at one point of the icon, opaque wherever the rounded square is.
vec4 Shade(vec2 p, const Road& road)
{
    if (RoundedSquare(p, 0.03f, 0.2f) > 0.0f)
        return vec4{0.0f};
    // Sky: light at the horizon, deep blue above.
    vec4 c = glm::mix(vec4{0.15f, 0.45f, 0.92f, 1.0f}, vec4{0.55f, 0.82f, 1.0f, 1.0f},
                      std::clamp(p.y / 0.6f, 0.0f, 1.0f));
    // Hill: its top rises to the left.
    const float hill = 0.60f + 0.10f * p.x - 0.05f * std::sin(p.x * 5.0f);
    if (p.y > hill)
        c = glm::mix(vec4{0.36f, 0.80f, 0.42f, 1.0f}, vec4{0.22f, 0.62f, 0.30f, 1.0f},
                     std::clamp((p.y - hill) / 0.4f, 0.0f, 1.0f));

    float distance = 0.0f, along = 0.0f;
    road.Nearest(p, distance, along);
    const float width = glm::mix(0.11f, 0.035f, along); // narrower into the distance
    if (distance < width)
    {
        c = vec4{0.93f, 0.95f, 1.0f, 1.0f}; // the kerb
        if (distance < width * 0.78f)
            c = vec4{0.24f, 0.26f, 0.32f, 1.0f};
        const bool dash = std::fmod(along * 9.0f, 1.0f) < 0.5f;
        if (dash && distance < width * 0.09f && along < 0.9f)
            c = vec4{1.0f, 0.85f, 0.25f, 1.0f};
    }

    // The car, turned along the road a third of the way up.
    const float carAt = 0.36f;
    const vec2 carCentre = RoadAt(carAt);
    const vec2 dir = glm::normalize(RoadAt(carAt + 0.01f) - RoadAt(carAt - 0.01f));
    const vec2 side{-dir.y, dir.x};
    const float body = TurnedBox(p, carCentre, dir, {0.085f, 0.052f}, 0.025f);
    const float cabin = TurnedBox(p, carCentre - dir * 0.012f, dir, {0.04f, 0.038f}, 0.015f);
    for (float s : {-1.0f, 1.0f})
        for (float f : {-1.0f, 1.0f})
            if (TurnedBox(p, carCentre + dir * (0.05f * f) + side * (0.058f * s), dir, {0.022f, 0.012f},
                          0.006f) < 0.0f)
                c = vec4{0.08f, 0.08f, 0.1f, 1.0f};
    if (body < 0.0f)
        c = body > -0.008f ? vec4{0.55f, 0.22f, 0.02f, 1.0f} : vec4{1.0f, 0.55f, 0.1f, 1.0f};
    if (cabin < 0.0f)
        c = vec4{0.55f, 0.85f, 1.0f, 1.0f};

    // The draw point at the tip, with its glow.
    const float tip = glm::length(p - RoadAt(1.0f));
    c = Over(c, vec4{1.0f, 0.95f, 0.55f, std::clamp(1.0f - tip / 0.11f, 0.0f, 1.0f) * 0.8f});
    if (tip < 0.035f)
        c = vec4{1.0f, 1.0f, 1.0f, 1.0f};
    return c;
}

} // namespace

std::vector<uint8_t> DrawGameIcon(int size)
{
    size = std::max(1, size);
    const Road road;
    // Four by four samples a pixel: smooth edges at 16 pixels as at 512.
    constexpr int grid = 4;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            vec4 sum{0.0f};
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx)
                {
                    const vec2 p{(static_cast<float>(x) + (sx + 0.5f) / grid) / static_cast<float>(size),
                                 (static_cast<float>(y) + (sy + 0.5f) / grid) / static_cast<float>(size)};
                    const vec4 c = Shade(p, road);
                    sum += vec4{c.r * c.a, c.g * c.a, c.b * c.a, c.a}; // averaged premultiplied
                }
            sum /= static_cast<float>(grid * grid);
            const float a = sum.a;
            const vec4 out = a > 0.0f ? vec4{sum.r / a, sum.g / a, sum.b / a, a} : vec4{0.0f};
            uint8_t* px =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            for (int i = 0; i < 4; ++i)
                px[i] = static_cast<uint8_t>(std::lround(std::clamp(out[i], 0.0f, 1.0f) * 255.0f));
        }
    return rgba;
}

} // namespace content
