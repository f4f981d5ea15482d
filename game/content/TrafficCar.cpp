#include "game/content/PropTemplates.h"

#include <array>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/PropParts.h"
#include "game/race/CarScript.h"

namespace content {

namespace {

using engine::Color;
namespace pal = props::palette;

constexpr std::array<Color, 5> bodyColours = {Color(0.2f, 0.55f, 0.98f), Color(1.0f, 0.78f, 0.15f),
                                              Color(0.35f, 0.82f, 0.4f), Color(0.95f, 0.95f, 0.97f),
                                              Color(0.72f, 0.38f, 0.95f)};

// A small chunky car or a box van by turns, nose along +x: body, cabin with windows, four wheels, lights.
// Both stay within 0.92 x 0.44 x 0.46 so the lanes' two rows never overlap.
std::shared_ptr<engine::Mesh> CarMesh(int colour)
{
    static const std::array<std::shared_ptr<engine::Mesh>, bodyColours.size()> meshes = [] {
        std::array<std::shared_ptr<engine::Mesh>, bodyColours.size()> out;
        for (size_t i = 0; i < bodyColours.size(); ++i)
        {
            const Color body = bodyColours[i];
            const Color dark = Color::Lerp(body, Color::Black(), 0.3f);
            const Color headLight(1.0f, 0.97f, 0.75f), tailLight(0.9f, 0.1f, 0.1f);
            props::MeshMerger m;
            m.AddBox({0.0f, 0.16f, 0.0f}, {0.9f, 0.18f, 0.42f}, body);
            m.AddBox({0.0f, 0.08f, 0.0f}, {0.92f, 0.05f, 0.43f}, dark); // bumper line
            if (i % 2 == 0)
            {
                // Hatchback: a cabin set back, windows all round.
                m.AddBox({-0.06f, 0.33f, 0.0f}, {0.5f, 0.17f, 0.38f}, body);
                m.AddBox({-0.06f, 0.33f, 0.0f}, {0.44f, 0.12f, 0.39f}, pal::glass); // side windows
                m.AddBox({-0.06f, 0.33f, 0.0f}, {0.52f, 0.12f, 0.32f}, pal::glass); // front and back
            }
            else
            {
                // Van: a tall box behind a short bonnet, a white roof and one wide windscreen.
                m.AddBox({-0.1f, 0.34f, 0.0f}, {0.7f, 0.22f, 0.4f}, body);
                m.AddBox({-0.1f, 0.455f, 0.0f}, {0.7f, 0.01f, 0.4f}, pal::stripe);
                m.AddBox({0.252f, 0.36f, 0.0f}, {0.02f, 0.12f, 0.34f}, pal::glass);
                m.AddBox({0.14f, 0.36f, 0.0f}, {0.16f, 0.12f, 0.41f}, pal::glass); // cab side windows
            }
            m.AddBox({0.455f, 0.18f, 0.13f}, {0.02f, 0.05f, 0.08f}, headLight);
            m.AddBox({0.455f, 0.18f, -0.13f}, {0.02f, 0.05f, 0.08f}, headLight);
            m.AddBox({-0.455f, 0.18f, 0.13f}, {0.02f, 0.05f, 0.08f}, tailLight);
            m.AddBox({-0.455f, 0.18f, -0.13f}, {0.02f, 0.05f, 0.08f}, tailLight);
            for (float x : {-0.28f, 0.28f})
                for (float z : {-0.2f, 0.2f})
                {
                    m.AddCylinder({x, 0.08f, z}, 0.16f, 0.06f, pal::tyre, {90.0f, 0.0f, 0.0f});
                    m.AddCylinder({x, 0.08f, z * 1.08f}, 0.08f, 0.02f, pal::stripe,
                                  {90.0f, 0.0f, 0.0f}); // hub
                }
            out[i] = m.Build("TrafficCar");
        }
        return out;
    }();
    return meshes[static_cast<size_t>(colour) % meshes.size()];
}

} // namespace

engine::Template TrafficCarTemplate()
{
    // Each obstacle's cars take the colours in turn; the count is the template's own, so two obstacles
    // (and two runs) look the same.
    auto next = std::make_shared<int>(0);
    return [next](engine::Scene& scene) -> engine::SceneObject& {
        engine::SceneObject& car = scene.Create("TrafficCar");
        car.tag = "Car";
        // One step further each round of colours: a lane holds five cars, so the second lane's cars
        // never wear the colours of the cars beside them in the first.
        const int n = (*next)++;
        car.Add<engine::MeshRenderer>(CarMesh(n + n / static_cast<int>(bodyColours.size())),
                                      props::Painted());
        car.Add<engine::RigidBody>(
            engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .useGravity = false});
        car.Add<engine::BoxCollider>(
            engine::BoxColliderDef{.size = {0.92f, 0.42f, 0.44f}, .center = {0.0f, 0.21f, 0.0f}});
        car.Add<CarScript>();
        return car;
    };
}

} // namespace content
