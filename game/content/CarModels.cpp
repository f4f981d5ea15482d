/*
 * Builds the racers' car models and the road materials in matching colours. BuildCarModelSet makes
 * one model for each entry of CarColors and hands it to Toon, Sporty or Truck by set number; these
 * put it together with Part, Piece and Wheel, and two flames are added last. Shapes are shared
 * unit meshes, scaled per use. The order of CarColors is the common index: model i, road top i and
 * road side i belong to the same colour. Models leave here inactive, so a caller has to activate
 * the one it wants.
 */
#include "game/content/RaceTemplates.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"
#include "game/content/PropParts.h"
#include "game/content/ShellScenesUi.h"
#include "game/race/RacePhysics.h"
#include "game/race/ReifenScript.h"

#include <string>

namespace content {

namespace {

using Mat = std::shared_ptr<engine::Material>;

Mat Flat(const std::string& name, engine::Color color)
{
    return std::make_shared<engine::Material>(name, color);
}

// Every car's parts share their shapes (these, props::Cube and props::Cylinder): a part is one of them
// scaled, in its own material. Built once, they cost no memory or upload per car nor per model a racer
// keeps for its upgrades.
std::shared_ptr<engine::Mesh> Lamp()
{
    static const std::shared_ptr<engine::Mesh> mesh = engine::Primitives::Sphere(8, 6);
    return mesh;
}

std::shared_ptr<engine::Mesh> Bubble()
{
    static const std::shared_ptr<engine::Mesh> mesh = engine::Primitives::Sphere(16, 10);
    return mesh;
}

// Scales red, green and blue and leaves alpha alone, so a see-through colour stays equally
// see-through. Nothing is clamped: a k above 1 can push a channel past 1.
engine::Color Shade(engine::Color c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A part of a car: its own kinematic body and collider on the parts' layer, and a mesh.
engine::SceneObject& Part(engine::Scene& scene, const char* name, engine::SceneObject& model,
                          std::shared_ptr<engine::Mesh> mesh, Mat mat, glm::vec3 pos, glm::vec3 size)
{
    engine::SceneObject& part = scene.Create(name, model);
    part.SetLayer(RacePhysics::carParts);
    part.transform.localPosition = pos;
    // The size is the part's scale, so pieces under it are placed and sized in fractions of the
    // part. On a body 1.9 long, a piece at z 0.5 sits on the front face, 0.95 from the centre.
    part.transform.localScale = size;
    part.Add<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    // Kinematic, so forces and gravity do not pull the part away from its car.
    part.Add<engine::RigidBody>(engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .mass = 0.5f});
    part.Add<engine::BoxCollider>();
    return part;
}

// A look-only piece under a part.
void Piece(engine::Scene& scene, const char* name, engine::SceneObject& parent,
           std::shared_ptr<engine::Mesh> mesh, Mat mat, glm::vec3 pos, glm::vec3 size,
           glm::vec3 euler = glm::vec3(0.0f))
{
    engine::SceneObject& piece = scene.Create(name, parent);
    piece.transform.localPosition = pos;
    piece.transform.localScale = size;
    piece.transform.SetLocalEulerAngles(euler);
    piece.Add<engine::MeshRenderer>(std::move(mesh), std::move(mat));
}

// A wheel turns about its own x axis: the tyre below it lies on its side so that axis is the axle.
void Wheel(engine::Scene& scene, engine::SceneObject& model, glm::vec3 pos, float radius, float width,
           Mat tyre, Mat hub)
{
    // The wheel object itself gets no scale; the tyre and hub below it carry their own. The
    // collider radius is therefore in the model's units, and turning the wheel does not skew its
    // children.
    engine::SceneObject& wheel = scene.Create("Wheel", model);
    wheel.SetLayer(RacePhysics::carParts);
    wheel.transform.localPosition = pos;
    wheel.Add<ReifenScript>();
    wheel.Add<engine::RigidBody>(engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .mass = 0.3f});
    wheel.Add<engine::SphereCollider>(engine::SphereColliderDef{.radius = radius});
    // Half the width in y, because the cylinder is 2 high: width 0.26 gives scale 0.13 and a tyre
    // 0.26 wide. The 90 degrees about z lay its axis along x.
    Piece(scene, "Tyre", wheel, props::Cylinder(), tyre, {0, 0, 0},
          {radius * 2.0f, width * 0.5f, radius * 2.0f}, {0, 0, 90});
    // The sign of pos.x picks the outer side. At width 0.26 the hub's centre is at 0.135, just
    // past the tyre's face at 0.13, so the hub shows instead of being buried in the tyre.
    Piece(scene, "Hub", wheel, props::Cube(), hub, {pos.x > 0 ? width * 0.52f : -width * 0.52f, 0, 0},
          {0.04f, radius * 0.9f, radius * 0.35f});
}

// A short cone of additive particles behind the car. With playOnAwake false the system stays still
// until something plays it, which is how the boost flame differs from the exhaust.
engine::ParticleSystem& Flame(engine::Scene& scene, const char* name, engine::SceneObject& model,
                              glm::vec3 pos, engine::Color color, float size, bool playOnAwake)
{
    engine::SceneObject& obj = scene.Create(name, model);
    obj.transform.localPosition = pos;
    obj.transform.SetLocalEulerAngles({0, 180, 0}); // out of the back
    engine::ParticleSystemDef def;
    def.main.duration = 1.0f;
    // Lifetime times speed gives the flame's length: from 0.15 * 2 = 0.3 to 0.3 * 3.5 = 1.05
    // units. At 40 particles a second no more than about 12 are alive at once.
    def.main.startLifetime = {0.15f, 0.3f};
    def.main.startSpeed = {2.0f, 3.5f};
    def.main.startSize = {size * 0.6f, size};
    def.main.startColor = color;
    // Local space keeps the particles with the car; in world space a fast car would leave its
    // flame behind.
    def.main.simulationSpace = engine::SimulationSpace::Local;
    def.main.playOnAwake = playOnAwake;
    def.emission.rateOverTime = 40.0f;
    def.shape.shape = engine::EmitterShape::Cone;
    def.shape.radius = 0.05f;
    def.shape.angle = 12.0f;
    auto& ps = obj.Add<engine::ParticleSystem>(def);
    ps.additive = true;
    return ps;
}

// The materials of one model. Paint and dark are made anew for each colour; the other five are the
// same objects across a whole set, so changing one of those changes all six cars.
struct ModelLook
{
    Mat paint, dark, glass, tyre, hub, light, chrome;
};

// Rounded car with a bubble cabin. The front is +z, where the lamps and bumper are.
void Toon(engine::Scene& scene, engine::SceneObject& m, const ModelLook& k)
{
    engine::SceneObject& body =
        Part(scene, "Body", m, props::Cube(), k.paint, {0, 0.5f, 0}, {1.1f, 0.42f, 1.9f});
    Piece(scene, "Bumper", body, props::Cube(), k.dark, {0, -0.3f, 0.5f}, {1.04f, 0.35f, 0.06f});
    Piece(scene, "LampL", body, Lamp(), k.light, {-0.32f, 0.1f, 0.5f}, {0.16f, 0.3f, 0.05f});
    Piece(scene, "LampR", body, Lamp(), k.light, {0.32f, 0.1f, 0.5f}, {0.16f, 0.3f, 0.05f});
    engine::SceneObject& cabin =
        Part(scene, "Cabin", m, Bubble(), k.paint, {0, 0.82f, -0.15f}, {0.9f, 0.55f, 1.0f});
    Piece(scene, "Window", cabin, Bubble(), k.glass, {0, 0.02f, 0.08f}, {0.92f, 0.8f, 0.9f});
    // The radius is also the height of the wheel centres, so the tyres touch the model's y = 0.
    // Changing r alone keeps the car standing on the ground.
    const float r = 0.3f;
    Wheel(scene, m, {-0.58f, r, 0.62f}, r, 0.26f, k.tyre, k.hub);
    Wheel(scene, m, {0.58f, r, 0.62f}, r, 0.26f, k.tyre, k.hub);
    Wheel(scene, m, {-0.58f, r, -0.62f}, r, 0.26f, k.tyre, k.hub);
    Wheel(scene, m, {0.58f, r, -0.62f}, r, 0.26f, k.tyre, k.hub);
}

// Low, long car: here the cabin block itself is glass and a painted roof lies on it, while the
// other two sets put glass over a painted cabin.
void Sporty(engine::Scene& scene, engine::SceneObject& m, const ModelLook& k)
{
    engine::SceneObject& body =
        Part(scene, "Body", m, props::Cube(), k.paint, {0, 0.38f, 0}, {1.16f, 0.28f, 2.2f});
    Piece(scene, "Nose", body, props::Cube(), k.paint, {0, 0.25f, 0.36f}, {0.96f, 0.5f, 0.3f}, {-12, 0, 0});
    Piece(scene, "Stripe", body, props::Cube(), k.light, {0, 0.52f, 0.1f}, {0.18f, 0.05f, 0.8f});
    engine::SceneObject& cabin =
        Part(scene, "Cabin", m, props::Cube(), k.glass, {0, 0.64f, -0.2f}, {0.82f, 0.26f, 0.9f});
    Piece(scene, "Roof", cabin, props::Cube(), k.paint, {0, 0.55f, -0.05f}, {1.02f, 0.15f, 0.8f});
    engine::SceneObject& wing =
        Part(scene, "Spoiler", m, props::Cube(), k.dark, {0, 0.72f, -1.0f}, {1.1f, 0.06f, 0.28f});
    // Offsets count in wing heights of 0.06: the post's centre is 0.15 below the wing and the post
    // is 0.24 high. It spans y 0.45 to 0.69, from inside the body (top 0.52) to the wing's
    // underside.
    Piece(scene, "PostL", wing, props::Cube(), k.dark, {-0.3f, -2.5f, 0}, {0.06f, 4.0f, 0.5f});
    Piece(scene, "PostR", wing, props::Cube(), k.dark, {0.3f, -2.5f, 0}, {0.06f, 4.0f, 0.5f});
    const float r = 0.26f;
    Wheel(scene, m, {-0.6f, r, 0.72f}, r, 0.3f, k.tyre, k.chrome);
    Wheel(scene, m, {0.6f, r, 0.72f}, r, 0.3f, k.tyre, k.chrome);
    Wheel(scene, m, {-0.6f, r, -0.7f}, r, 0.32f, k.tyre, k.chrome);
    Wheel(scene, m, {0.6f, r, -0.7f}, r, 0.32f, k.tyre, k.chrome);
}

// High car with an open bed and a roll bar behind the cabin.
void Truck(engine::Scene& scene, engine::SceneObject& m, const ModelLook& k)
{
    engine::SceneObject& body =
        Part(scene, "Body", m, props::Cube(), k.paint, {0, 0.62f, -0.1f}, {1.1f, 0.5f, 1.9f});
    Piece(scene, "Bed", body, props::Cube(), k.dark, {0, 0.52f, -0.25f}, {0.86f, 0.08f, 0.45f});
    engine::SceneObject& cabin =
        Part(scene, "Cabin", m, props::Cube(), k.paint, {0, 1.12f, 0.35f}, {1.0f, 0.5f, 0.75f});
    Piece(scene, "Window", cabin, props::Cube(), k.glass, {0, 0.1f, 0.02f}, {1.02f, 0.55f, 0.9f});
    engine::SceneObject& bar =
        Part(scene, "RollBar", m, props::Cube(), k.chrome, {0, 1.05f, -0.55f}, {1.0f, 0.07f, 0.07f});
    // In bar heights of 0.07 the post is 0.42 high with its centre 0.196 below the bar, so it runs
    // from y 0.644, sunk in the body whose top is 0.87, up into the bar at 1.05.
    Piece(scene, "BarL", bar, props::Cube(), k.chrome, {-0.47f, -2.8f, 0}, {0.07f, 6.0f, 1.0f});
    Piece(scene, "BarR", bar, props::Cube(), k.chrome, {0.47f, -2.8f, 0}, {0.07f, 6.0f, 1.0f});
    const float r = 0.36f;
    Wheel(scene, m, {-0.62f, r, 0.6f}, r, 0.34f, k.tyre, k.hub);
    Wheel(scene, m, {0.62f, r, 0.6f}, r, 0.34f, k.tyre, k.hub);
    Wheel(scene, m, {-0.62f, r, -0.65f}, r, 0.34f, k.tyre, k.hub);
    Wheel(scene, m, {0.62f, r, -0.65f}, r, 0.34f, k.tyre, k.hub);
}

} // namespace

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// Adding a colour adds a model to each set and a material to both road lists.
const std::vector<engine::Color>& CarColors()
{
    static const std::vector<engine::Color> colors = {
        ui::Hsv(2, 82, 92),   // red
        ui::Hsv(212, 80, 95), // blue
        ui::Hsv(48, 90, 100), // yellow
        ui::Hsv(135, 70, 78), // green
        ui::Hsv(25, 90, 100), // orange
        ui::Hsv(285, 60, 80), // purple
    };
    return colors;
}

int CarModelsPerSet()
{
    return static_cast<int>(CarColors().size());
}

// Paler than the paint by 35 percent of the way to white: a channel of 0.2 becomes 0.48.
std::vector<std::shared_ptr<engine::Material>> RoadTopMaterials()
{
    std::vector<Mat> out;
    for (const engine::Color& c : CarColors())
        out.push_back(Flat("RoadTop", engine::Color::Lerp(c, engine::Color::White(), 0.35f)));
    return out;
}

std::vector<std::shared_ptr<engine::Material>> RoadSideMaterials()
{
    std::vector<Mat> out;
    for (const engine::Color& c : CarColors())
        out.push_back(Flat("RoadSide", Shade(c, 0.6f)));
    return out;
}

// The set must be 0, 1 or 2, as it indexes the names. Models are called by set name and colour
// index, such as Toon0 to Toon5.
void BuildCarModelSet(engine::Scene& scene, engine::SceneObject& parent, int set)
{
    static const char* names[3] = {"Toon", "Real", "Fred"};
    // Made once before the loop so that the six models of the set share them.
    const Mat glass = Flat("Glass", ui::Hsv(200, 35, 95));
    const Mat tyre = Flat("Tyre", ui::Hsv(220, 15, 18));
    const Mat hub = Flat("Hub", ui::Hsv(0, 0, 88));
    const Mat chrome = Flat("Chrome", ui::Hsv(210, 8, 75));
    const Mat light = Flat("Light", ui::Hsv(50, 25, 100));
    for (int i = 0; i < CarModelsPerSet(); ++i)
    {
        const engine::Color paint = CarColors()[i];
        const ModelLook look{
            Flat("Paint", paint), Flat("Trim", Shade(paint, 0.55f)), glass, tyre, hub, light, chrome};
        engine::SceneObject& model = scene.Create(std::string(names[set]) + std::to_string(i), parent);
        switch (set)
        {
        case 0:
            Toon(scene, model, look);
            break;
        case 1:
            Sporty(scene, model, look);
            break;
        default:
            Truck(scene, model, look);
            break;
        }
        Flame(scene, "Exhaust", model, {0.3f, 0.3f, -1.05f}, ui::Hsv(28, 90, 100), 0.22f, true);
        Flame(scene, "Boost", model, {0.0f, 0.45f, -1.1f}, ui::Hsv(195, 80, 100), 0.5f, false);
        // Switched off only after all its parts and flames exist.
        model.SetActive(false);
    }
}

} // namespace content
