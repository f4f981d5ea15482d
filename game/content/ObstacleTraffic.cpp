#include "game/content/ObstacleParts.h"

#include "engine/scene/Scene.h"
#include "game/content/PropParts.h"
#include "game/race/ObstacleScript2.h"

namespace content::obstacles {

namespace {
using props::MeshMerger;
namespace pal = props::palette;

constexpr float laneScale = 0.25f;  // lane z -6..6 becomes root x -1.5..1.5
constexpr float tunnelInner = 1.0f; // tunnel mouths stand at the road's edges...
constexpr float tunnelOuter = 1.8f; // ...and hide the cars' jump from z 6 back to -6
} // namespace

engine::SceneObject& BuildTraffic(engine::Scene& scene, engine::SceneObject& root)
{
    engine::SceneObject& kind = scene.Create("Car", root);

    // Lane parent first: the obstacle puts its cars under child 0. Turned so the lanes' +z runs
    // across the course (root +x), and scaled so the loop spans the road with the tunnels.
    engine::SceneObject& lanes = props::Pivot(scene, kind, "Lanes", glm::vec3(0.0f), {0.0f, 90.0f, 0.0f});
    lanes.transform.localScale = glm::vec3(laneScale);

    MeshMerger street;
    // Asphalt crossing with a dashed middle line, so the player sees where the traffic runs.
    street.AddBox({0.0f, 0.012f, 0.0f}, {2.0f, 0.024f, 0.3f}, {0.24f, 0.25f, 0.29f});
    for (int i = 0; i < 6; ++i)
        street.AddBox({-0.85f + 0.34f * static_cast<float>(i), 0.026f, 0.0f}, {0.16f, 0.006f, 0.02f},
                      pal::stripe);
    for (float side : {-1.0f, 1.0f})
    {
        const float mid = side * (tunnelInner + tunnelOuter) * 0.5f;
        const float length = tunnelOuter - tunnelInner;
        street.AddBox({mid, 0.22f, 0.0f}, {length, 0.08f, 0.4f}, {0.93f, 0.55f, 0.2f});  // roof
        street.AddBox({mid, 0.1f, 0.17f}, {length, 0.2f, 0.06f}, {0.83f, 0.45f, 0.17f}); // walls
        street.AddBox({mid, 0.1f, -0.17f}, {length, 0.2f, 0.06f}, {0.83f, 0.45f, 0.17f});
        street.AddBox({mid, 0.1f, 0.0f}, {length - 0.04f, 0.2f, 0.28f}, {0.08f, 0.08f, 0.1f}); // dark inside
        street.AddBox({side * tunnelInner, 0.2f, 0.0f}, {0.05f, 0.06f, 0.42f}, pal::warning);  // mouth trim
    }
    engine::SceneObject& frame =
        props::Part(scene, kind, "Street", street.Build("TrafficStreet"), props::Painted(), glm::vec3(0.0f));
    frame.Add<ObstacleScript2>();
    for (float side : {-1.0f, 1.0f})
        AddStaticBlock(scene, frame, side < 0 ? "TunnelL" : "TunnelR",
                       {side * (tunnelInner + tunnelOuter) * 0.5f, 0.13f, 0.0f},
                       {tunnelOuter - tunnelInner, 0.26f, 0.4f});
    return kind;
}

} // namespace content::obstacles
