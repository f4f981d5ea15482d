#include "game/content/SceneryParts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "game/content/PropParts.h"
#include "game/content/SceneryLook.h"

namespace content::scenery {

namespace {

using engine::Color;
using props::MeshMerger;

constexpr float zFirst = -40.0f; // the land runs from behind the start...
constexpr float zLast = 260.0f;  // ...to beyond the finishing platform

// The scenery's merged meshes in stretches of the course's length: each stretch is culled on its own, so
// what lies behind the camera is not drawn, and a car that moves redraws the shadows of the stretch it is
// in, not of the whole valley.
class Stretches
{
public:
    static constexpr float length = 40.0f;

    MeshMerger& At(float z)
    {
        const int i = std::clamp(static_cast<int>(std::floor((z - zFirst) / length)), 0, count - 1);
        return mergers[static_cast<size_t>(i)];
    }
    // One part for each stretch that holds anything; their renderers, in order.
    std::vector<engine::MeshRenderer*> Build(engine::Scene& scene, engine::SceneObject& root, const char* name,
                                             const std::string& meshName)
    {
        std::vector<engine::MeshRenderer*> out;
        for (size_t i = 0; i < mergers.size(); ++i)
            if (!mergers[i].Empty())
                out.push_back(props::Part(scene, root, name, mergers[i].Build(meshName + std::to_string(i)),
                                          props::Painted(), glm::vec3(0.0f))
                                  .Get<engine::MeshRenderer>());
        return out;
    }

private:
    static constexpr int count = static_cast<int>((zLast + 100.0f - zFirst) / length) + 1;
    std::vector<MeshMerger> mergers = std::vector<MeshMerger>(static_cast<size_t>(count));
};

Color Mix(Color a, Color b, float t)
{
    return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Far things take on the horizon's colour, which gives the scene depth without fog.
Color Haze(const Mood& mood, Color c, float sideDistance)
{
    return Mix(c, mood.skyHorizon, sideDistance / 260.0f * 0.65f);
}

// Varies a colour a little, so a row of trees is not one green.
Color Shade(engine::Random& rng, Color c, float amount = 0.08f)
{
    const float k = 1.0f + rng.Range(-amount, amount);
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), 1.0f};
}

// A dome seen from inside: horizon colour at its rim, fading to the top colour overhead.
void AddSky(engine::Scene& scene, engine::SceneObject& root, const Mood& mood)
{
    std::shared_ptr<engine::Mesh> dome = engine::Primitives::Sphere(16, 10);
    dome->colors.clear();
    for (const glm::vec3& v : dome->vertices)
    {
        const float up = v.y * 2.0f; // -1 .. 1
        dome->colors.push_back(up <= 0.0f ? mood.skyHorizon
                                          : Mix(mood.skyHorizon, mood.skyTop, std::sqrt(up)));
    }
    dome->name = std::string(mood.name) + "Sky";
    auto material = std::make_shared<engine::Material>("Sky", Color::White());
    material->unlit = true;
    material->doubleSided = true;
    engine::SceneObject& sky = props::Part(scene, root, "Sky", dome, material,
                                           {0.0f, groundLevel - 20.0f, 110.0f}, glm::vec3(900.0f));
    auto* renderer = sky.Get<engine::MeshRenderer>();
    renderer->castShadows = false;
    renderer->receiveShadows = false;
}

// The valley floor and the hills along both sides.
void AddLand(engine::Scene& scene, engine::SceneObject& root, const Mood& mood, float halfWidth,
             engine::Random& rng)
{
    Stretches land;
    const float width = halfWidth * 2.0f + 700.0f;
    land.At(110.0f).AddBox({0.0f, groundLevel - 0.5f, 110.0f}, {width, 1.0f, 700.0f}, mood.ground);
    for (float side : {-1.0f, 1.0f})
    {
        // Three rows of hills, each further out, larger and hazier.
        for (int row = 0; row < 3; ++row)
        {
            const float out = halfWidth + 18.0f + 34.0f * static_cast<float>(row);
            const float size = 22.0f + 16.0f * static_cast<float>(row);
            for (float z = zFirst; z < zLast + 60.0f; z += size * 0.75f)
            {
                const float x = side * (out + rng.Range(0.0f, 14.0f));
                const float w = size * rng.Range(0.8f, 1.25f);
                const float h = size * rng.Range(0.35f, 0.7f) * (mood.flora == Flora::City ? 0.6f : 1.0f);
                const Color base = row == 0 ? mood.hillNear : Mix(mood.hillNear, mood.hillFar, 0.5f * row);
                const Color c = Haze(mood, Shade(rng, base), std::fabs(x) - halfWidth);
                if (mood.flora == Flora::Desert)
                {
                    // Mesas: flat-topped stacks instead of round hills.
                    MeshMerger& stretch = land.At(z);
                    stretch.AddBox({x, groundLevel + h * 0.35f, z + rng.Range(-4.0f, 4.0f)},
                                   {w * 0.8f, h * 0.7f, w * 0.7f}, c, {0.0f, rng.Range(-20.0f, 20.0f), 0.0f});
                    stretch.AddBox({x, groundLevel + h * 0.8f, z}, {w * 0.6f, h * 0.22f, w * 0.5f},
                                   Mix(c, Color(0.98f, 0.8f, 0.6f), 0.3f),
                                   {0.0f, rng.Range(-20.0f, 20.0f), 0.0f});
                }
                else
                    land.At(z).AddDome({x, groundLevel, z + rng.Range(-4.0f, 4.0f)}, {w, h * 2.0f, w * 0.9f}, c);
            }
        }
    }
    for (engine::MeshRenderer* renderer : land.Build(scene, root, "Land", std::string(mood.name) + "Land"))
        renderer->castShadows = false; // too large to shadow anything usefully
}

void AddTree(MeshMerger& m, engine::Random& rng, const Mood& mood, glm::vec3 at, float scale, float haze)
{
    const Color trunk = Haze(mood, Color(0.48f, 0.32f, 0.2f), haze);
    switch (mood.flora)
    {
    case Flora::Meadow:
        m.AddCylinder(at + glm::vec3(0, 1.0f * scale, 0), 0.35f * scale, 2.0f * scale, trunk);
        if (rng.Value() < 0.5f)
            m.AddBall(at + glm::vec3(0, 2.9f * scale, 0), glm::vec3(2.6f * scale),
                      Haze(mood, Shade(rng, mood.foliage), haze));
        else
            for (int tier = 0; tier < 2; ++tier)
                m.AddCone(at + glm::vec3(0, (1.2f + 1.2f * tier) * scale, 0), (2.4f - 0.7f * tier) * scale,
                          2.2f * scale, Haze(mood, Shade(rng, Color(0.16f, 0.5f, 0.3f)), haze));
        break;
    case Flora::Winter:
        m.AddCylinder(at + glm::vec3(0, 0.6f * scale, 0), 0.3f * scale, 1.2f * scale, trunk);
        for (int tier = 0; tier < 3; ++tier)
        {
            const glm::vec3 base = at + glm::vec3(0, (0.9f + 1.0f * tier) * scale, 0);
            const float d = (2.4f - 0.6f * tier) * scale;
            m.AddCone(base, d, 1.7f * scale, Haze(mood, Shade(rng, mood.foliage), haze));
            m.AddCone(base + glm::vec3(0, 0.95f * scale, 0), d * 0.45f, 0.8f * scale,
                      Haze(mood, Color(0.96f, 0.98f, 1.0f), haze)); // snow cap
        }
        break;
    case Flora::Desert:
    {
        const Color green = Haze(mood, Shade(rng, mood.foliage), haze);
        m.AddCylinder(at + glm::vec3(0, 1.6f * scale, 0), 0.6f * scale, 3.2f * scale, green);
        for (float side : {-1.0f, 1.0f})
        {
            const float armY = rng.Range(1.2f, 2.0f) * scale;
            m.AddBox(at + glm::vec3(side * 0.55f * scale, armY, 0), glm::vec3(0.6f, 0.35f, 0.35f) * scale,
                     green);
            m.AddCylinder(at + glm::vec3(side * 0.8f * scale, armY + 0.55f * scale, 0), 0.38f * scale,
                          1.1f * scale, green);
        }
        break;
    }
    case Flora::City:
    {
        // A house or a tower: a block with rows of lit windows and a roof.
        const float w = rng.Range(4.0f, 8.0f) * scale, d = rng.Range(4.0f, 8.0f) * scale;
        const float h = rng.Range(5.0f, 18.0f) * scale;
        const Color walls[] = {
            {0.98f, 0.7f, 0.55f}, {0.75f, 0.7f, 0.95f}, {0.6f, 0.85f, 0.9f}, {0.98f, 0.88f, 0.6f}};
        const Color wall = Haze(mood, Shade(rng, walls[rng.Range(0, 4)]), haze);
        m.AddBox(at + glm::vec3(0, h * 0.5f, 0), {w, h, d}, wall);
        const Color glow = Haze(mood, Color(1.0f, 0.9f, 0.55f), haze);
        for (float y = 2.0f * scale; y < h - 1.0f * scale; y += 2.2f * scale)
            m.AddBox(at + glm::vec3(0, y, 0), {w + 0.06f, 0.6f * scale, d + 0.06f}, glow);
        m.AddBox(at + glm::vec3(0, h + 0.2f * scale, 0), {w * 1.04f, 0.4f * scale, d * 1.04f},
                 Mix(wall, Color::Black(), 0.35f));
        break;
    }
    }
}

void AddRock(MeshMerger& m, engine::Random& rng, const Mood& mood, glm::vec3 at, float scale, float haze)
{
    Color rock = Color(0.6f, 0.6f, 0.64f);
    if (mood.flora == Flora::Desert)
        rock = Color(0.86f, 0.5f, 0.32f);
    else if (mood.flora == Flora::Winter)
        rock = Color(0.72f, 0.82f, 0.92f);
    else if (mood.flora == Flora::City)
        rock = mood.foliage; // a park bush between the houses
    const Color c = Haze(mood, Shade(rng, rock, 0.12f), haze);
    if (mood.flora == Flora::City)
    {
        const float d = rng.Range(1.6f, 2.6f) * scale; // round, trimmed, like a park's
        m.AddBall(at + glm::vec3(0.0f, d * 0.35f, 0.0f), {d, d * 0.8f, d}, c);
        return;
    }
    m.AddCone(at, rng.Range(1.6f, 2.8f) * scale, rng.Range(0.9f, 1.8f) * scale, c, rng.Range(4, 7));
}

// Trees, rocks or houses: a band on each side of the course, and a sparse, low scatter on the valley floor
// under it, seen through the gaps a player draws across.
void AddProps(engine::Scene& scene, engine::SceneObject& root, const Mood& mood, float halfWidth,
              engine::Random& rng)
{
    Stretches props;
    for (float side : {-1.0f, 1.0f})
        for (float z = zFirst + 10.0f; z < zLast; z += rng.Range(3.0f, 6.5f))
        {
            // Houses are up to 13 across: they start further out, so none reaches over the course.
            const float margin = mood.flora == Flora::City ? 11.0f : 4.0f;
            const float out = halfWidth + margin + std::pow(rng.Value(), 1.5f) * 30.0f;
            const glm::vec3 at(side * out, groundLevel, z + rng.Range(-1.5f, 1.5f));
            const float scale = rng.Range(0.9f, 1.6f);
            if (rng.Value() < 0.78f)
                AddTree(props.At(at.z), rng, mood, at, scale * (mood.flora == Flora::City ? 1.0f : 1.6f),
                        out - halfWidth);
            else
                AddRock(props.At(at.z), rng, mood, at, scale * 1.5f, out - halfWidth);
        }
    // As many per row as the course is wide, so a wide valley floor is as lively as a narrow one.
    const int perRow = std::max(1, static_cast<int>(halfWidth / 9.0f));
    for (float z = zFirst + 20.0f; z < zLast - 40.0f; z += rng.Range(7.0f, 14.0f))
        for (int i = 0; i < perRow; ++i)
        {
            const glm::vec3 at(rng.Range(-halfWidth, halfWidth), groundLevel, z + rng.Range(-3.0f, 3.0f));
            if (mood.flora == Flora::City)
                AddRock(props.At(at.z), rng, mood, at, 1.2f, 0.0f);
            else
                AddTree(props.At(at.z), rng, mood, at, rng.Range(0.8f, 1.1f), 0.0f); // tops stay 2 below the course
        }
    props.Build(scene, root, "Props", std::string(mood.name) + "Props");
}

} // namespace

engine::SceneObject& Build(engine::Scene& scene, const Mood& mood, float halfWidth)
{
    engine::Random rng(mood.seed);
    engine::SceneObject& root = scene.Create(std::string("Scenery") + mood.name);
    SceneryLook& look = root.Add<SceneryLook>();
    look.clearColor = mood.skyHorizon;
    look.sunColor = mood.sun;
    look.sunIntensity = mood.sunIntensity;
    look.ambientLight = mood.ambient;
    AddSky(scene, root, mood);
    AddLand(scene, root, mood, halfWidth, rng);
    AddProps(scene, root, mood, halfWidth, rng);
    return root;
}

} // namespace content::scenery
