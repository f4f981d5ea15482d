/*
 * Draws the crown and the rounded bars as white textures whose alpha is the share of each pixel
 * inside the shape. A shape is a yes-or-no test on a point of the unit square, which the
 * rasteriser samples across the texture. Finished tubes sit in one map keyed by size and radius.
 * TubeSprite fills it in a single call, while TubeSpriteSteps spreads the same work over several
 * calls that must run in order.
 */
#include "game/content/RaceHudSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace content::hud {

namespace {

using Inside = std::function<bool(float x, float y)>; // a point of the unit square, y up

// White with the shape's coverage as alpha in rows [first, last), 4 x 4 samples a pixel for soft edges.
void RasteriseRows(engine::Texture& texture, int first, int last, const Inside& inside)
{
    const int width = texture.width, height = texture.height;
    constexpr int samples = 4;
    for (int y = first; y < last; ++y)
        for (int x = 0; x < width; ++x)
        {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                {
                    // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    const float u =
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / samples) / width;
                    const float v =
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / samples) / height;
                    hits += inside(u, v) ? 1 : 0;
                }
            // A pixel with 8 of its 16 samples inside gets alpha 0.5.
            texture.SetPixel(x, y, engine::Color(1, 1, 1, static_cast<float>(hits) / (samples * samples)));
        }
}

std::shared_ptr<engine::Sprite> Rasterise(const char* name, int width, int height, const Inside& inside)
{
    auto texture = std::make_shared<engine::Texture>(width, height);
    texture->name = name;
    RasteriseRows(*texture, 0, height, inside);
    texture->Apply();
    return std::make_shared<engine::Sprite>(texture, name);
}

// A tube's texture size, corner radius and cache key.
struct Tube
{
    // Width and height are in texture pixels, but the radius stays in reference units, as
    // InRoundedRect is given the size in those units.
    int w, h;
    float r;
    std::tuple<int, int, int> key;
};

Tube TubeOf(glm::vec2 size, float radius)
{
    // Two pixels a reference unit keep the edge soft on a phone screen without a big texture.
    const int w = std::max(4, static_cast<int>(std::lround(size.x * 2.0f)));
    const int h = std::max(4, static_cast<int>(std::lround(size.y * 2.0f)));
    // InRoundedRect needs a radius of at most half the shorter side, or its clamp bounds would
    // cross. A 400 x 30 bar asking for radius 20 gets 15.
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    // The key holds the radius in eighths of a unit: 40 x 420 with radius 20 gives (80, 840, 160).
    // Sizes that round to the same key share one sprite.
    return {w, h, r, std::make_tuple(w, h, static_cast<int>(std::lround(r * 8.0f)))};
}

std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Sprite>>& MadeTubes()
{
    static std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Sprite>> made;
    return made;
}

// Even-odd rule: each edge crossed to the right of the point flips the result. The strict
// comparison on both ends counts a shared corner once and skips level edges, which would otherwise
// divide by zero. Starting j at the last point closes the outline.
bool InPolygon(const std::vector<glm::vec2>& poly, float x, float y)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

bool InCircle(float x, float y, float cx, float cy, float r, float aspect)
{
    const float dx = (x - cx) * aspect; // x units stretched to y units, so circles stay round
    const float dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

// Inside a w x h rectangle (any units) with corner radius r, for a point in the unit square.
bool InRoundedRect(float u, float v, float w, float h, float r)
{
    const float x = u * w, y = v * h;
    // Finds the nearest point of the rectangle inset by r; the point is inside if it lies within r
    // of that. For 40 x 420 and radius 20, the corner (0, 0) is measured from (20, 20): 800 is
    // more than 400, so it is outside.
    const float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
    const float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

} // namespace

std::shared_ptr<engine::Sprite> CrownSprite()
{
    static std::shared_ptr<engine::Sprite> crown;
    if (crown)
        return crown;
    constexpr int w = 128, h = 110;
    constexpr float aspect = static_cast<float>(w) / h;
    const std::vector<glm::vec2> body{{0.13f, 0.30f}, {0.05f, 0.76f}, {0.31f, 0.52f}, {0.50f, 0.86f},
                                      {0.69f, 0.52f}, {0.95f, 0.76f}, {0.87f, 0.30f}};
    crown = Rasterise("Crown", w, h, [&](float x, float y) {
        // Maps the band's box onto the unit square. Its width is multiplied by the aspect so that
        // the corner radius is the same length both ways.
        const bool band =
            InRoundedRect((x - 0.12f) / 0.76f, (y - 0.04f) / 0.20f, 0.76f * aspect, 0.20f, 0.05f);
        const bool inBand = x >= 0.12f && x <= 0.88f && y >= 0.04f && y <= 0.24f && band;
        const bool jewel = InCircle(x, y, 0.30f, 0.14f, 0.045f, aspect) ||
                           InCircle(x, y, 0.50f, 0.14f, 0.045f, aspect) ||
                           InCircle(x, y, 0.70f, 0.14f, 0.045f, aspect);
        const bool balls = InCircle(x, y, 0.05f, 0.80f, 0.07f, aspect) ||
                           InCircle(x, y, 0.50f, 0.90f, 0.075f, aspect) ||
                           InCircle(x, y, 0.95f, 0.80f, 0.07f, aspect);
        // The jewels are cut from the band alone; the body and balls are added whole.
        return (inBand && !jewel) || InPolygon(body, x, y) || balls;
    });
    return crown;
}

std::shared_ptr<engine::Sprite> TubeSprite(glm::vec2 size, float radius)
{
    const Tube t = TubeOf(size, radius);
    auto& made = MadeTubes();
    if (auto found = made.find(t.key); found != made.end())
        return found->second;
    auto sprite = DrawTubeSprite(size, radius);
    made.emplace(t.key, sprite);
    return sprite;
}

// Leaves the map alone, so each call rasterises again and returns a separate sprite.
std::shared_ptr<engine::Sprite> DrawTubeSprite(glm::vec2 size, float radius)
{
    const Tube t = TubeOf(size, radius);
    return Rasterise("Tube", t.w, t.h,
                     [&](float u, float v) { return InRoundedRect(u, v, size.x, size.y, t.r); });
}

std::vector<std::function<void()>> TubeSpriteSteps(glm::vec2 size, float radius)
{
    const Tube t = TubeOf(size, radius);
    // An empty list tells the caller that the tube is already in the map.
    if (MadeTubes().count(t.key))
        return {};
    constexpr int rowsPerStep = 96; // a few milliseconds of a phone's time
    auto texture = std::make_shared<engine::Texture>(t.w, t.h);
    texture->name = "Tube";
    std::vector<std::function<void()>> steps;
    // A tube 840 rows high takes nine steps, the last covering the 72 rows from 768 on.
    for (int first = 0; first < t.h; first += rowsPerStep)
    {
        const int last = std::min(t.h, first + rowsPerStep);
        // Captured by value because the steps run after this function returns; together they keep
        // the shared texture alive.
        steps.emplace_back([texture, t, size, first, last] {
            if (MadeTubes().count(t.key))
                return; // the build needed it first and made it whole
            RasteriseRows(*texture, first, last,
                          [&](float u, float v) { return InRoundedRect(u, v, size.x, size.y, t.r); });
            // Just the last band goes on to publish the sprite, so running it before the others
            // would store a tube with rows still undrawn.
            if (last < t.h)
                return;
            texture->Apply();
            MadeTubes().emplace(t.key, std::make_shared<engine::Sprite>(texture, "Tube"));
        });
    }
    return steps;
}

} // namespace content::hud
