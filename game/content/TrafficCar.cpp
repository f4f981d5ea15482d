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

// A small chunky car, nose along +x: body, cabin with windows, four wheels, lights.
std::shared_ptr<engine::Mesh> CarMesh(int colour)
{
    static const std::array<std::shared_ptr<engine::Mesh>, bodyColours.size()> meshes = [] {
        std::array<std::shared_ptr<engine::Mesh>, bodyColours.size()> out;
        for (size_t i = 0; i < bodyColours.size(); ++i)
        {
            const Color body = bodyColours[i];
            const Color dark = Color::Lerp(body, Color::Black(), 0.3f);
            props::MeshMerger m;
            m.AddBox({0.0f, 0.16f, 0.0f}, {0.9f, 0.18f, 0.42f}, body);
            m.AddBox({0.0f, 0.08f, 0.0f}, {0.92f, 0.05f, 0.43f}, dark); // bumper line
            m.AddBox({-0.06f, 0.33f, 0.0f}, {0.5f, 0.17f, 0.38f}, body);
            m.AddBox({-0.06f, 0.33f, 0.0f}, {0.44f, 0.12f, 0.39f}, pal::glass); // side windows
            m.AddBox({-0.06f, 0.33f, 0.0f}, {0.52f, 0.12f, 0.32f}, pal::glass); // front and back
            m.AddBox({0.455f, 0.18f, 0.13f}, {0.02f, 0.05f, 0.08f}, Color(1.0f, 0.97f, 0.75f));
            m.AddBox({0.455f, 0.18f, -0.13f}, {0.02f, 0.05f, 0.08f}, Color(1.0f, 0.97f, 0.75f));
            m.AddBox({-0.455f, 0.18f, 0.13f}, {0.02f, 0.05f, 0.08f}, Color(0.9f, 0.1f, 0.1f));
            m.AddBox({-0.455f, 0.18f, -0.13f}, {0.02f, 0.05f, 0.08f}, Color(0.9f, 0.1f, 0.1f));
            for (float x : {-0.28f, 0.28f})
                for (float z : {-0.2f, 0.2f})
                    m.AddCylinder({x, 0.08f, z}, 0.16f, 0.06f, pal::tyre, {90.0f, 0.0f, 0.0f});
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
        car.Add<engine::MeshRenderer>(CarMesh((*next)++), props::Painted());
        car.Add<engine::RigidBody>(
            engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .useGravity = false});
        car.Add<engine::BoxCollider>(
            engine::BoxColliderDef{.size = {0.92f, 0.42f, 0.44f}, .center = {0.0f, 0.21f, 0.0f}});
        car.Add<CarScript>();
        return car;
    };
}

} // namespace content
