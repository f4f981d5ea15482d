#include "game/content/PropTemplates.h"

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/PropParts.h"

namespace content {

namespace {

using engine::Color;
using props::MeshMerger;

constexpr glm::vec3 floatCentre{0.0f, 0.95f, 0.0f}; // middle of the bubble above the root
constexpr float modelScale = 1.45f;                 // the models are drawn 0.84 high; a car is 2 long

// Lightning bolt, 0.84 high: a yellow slab inside a slightly larger orange one, so it reads outlined.
std::shared_ptr<engine::Mesh> BoltMesh()
{
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        const std::vector<glm::vec2> bolt = {{-0.05f, 0.42f},  {-0.2f, -0.04f}, {-0.02f, -0.04f},
                                             {-0.12f, -0.42f}, {0.2f, 0.06f},   {0.04f, 0.06f},
                                             {0.22f, 0.42f}};
        std::vector<glm::vec2> rim;
        for (const glm::vec2& p : bolt)
            rim.push_back(p * 1.16f + glm::vec2(0.0f, 0.0f));
        MeshMerger m;
        m.AddSlab(rim, 0.08f, 0.0f, Color(1.0f, 0.45f, 0.05f));
        m.AddSlab(bolt, 0.15f, 0.0f, Color(1.0f, 0.88f, 0.12f));
        return m.Build("Bolt");
    }();
    return mesh;
}

// Heater shield: gold rim, blue face, white cross standing out on both faces.
std::shared_ptr<engine::Mesh> ShieldMesh()
{
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        const std::vector<glm::vec2> shield = {{-0.3f, 0.32f},   {-0.3f, 0.05f},   {-0.26f, -0.1f},
                                               {-0.17f, -0.23f}, {-0.08f, -0.32f}, {0.0f, -0.38f},
                                               {0.08f, -0.32f},  {0.17f, -0.23f},  {0.26f, -0.1f},
                                               {0.3f, 0.05f},    {0.3f, 0.32f},    {0.0f, 0.37f}};
        std::vector<glm::vec2> rim;
        for (const glm::vec2& p : shield)
            rim.push_back(p * 1.14f);
        MeshMerger m;
        m.AddSlab(rim, 0.08f, 0.0f, Color(1.0f, 0.76f, 0.15f));
        m.AddSlab(shield, 0.13f, 0.0f, Color(0.16f, 0.47f, 0.95f));
        m.AddBox({0.0f, 0.0f, 0.0f}, {0.08f, 0.4f, 0.17f}, Color::White());
        m.AddBox({0.0f, 0.07f, 0.0f}, {0.32f, 0.08f, 0.17f}, Color::White());
        return m.Build("Shield");
    }();
    return mesh;
}

std::shared_ptr<engine::AnimatorController> FloatController()
{
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto clip = std::make_shared<engine::AnimationClip>("ItemIdle", true);
        // Bob twice while swinging once: a slow, friendly float that reads as "take me".
        clip->Add("Float", engine::AnimatedProperty::LocalPosition)
            .SetInterpolation(engine::Interpolation::Smooth)
            .Key(0.0f, floatCentre + glm::vec3(0, -0.12f, 0))
            .Key(0.8f, floatCentre + glm::vec3(0, 0.14f, 0))
            .Key(1.6f, floatCentre + glm::vec3(0, -0.12f, 0))
            .Key(2.4f, floatCentre + glm::vec3(0, 0.14f, 0))
            .Key(3.2f, floatCentre + glm::vec3(0, -0.12f, 0));
        // A swing rather than a full turn: the model never shows the chase camera its thin edge.
        clip->Add("Float", engine::AnimatedProperty::LocalRotation)
            .SetInterpolation(engine::Interpolation::Smooth)
            .Key(0.0f, glm::vec3(0.0f, -35.0f, 0.0f))
            .Key(1.6f, glm::vec3(0.0f, 35.0f, 0.0f))
            .Key(3.2f, glm::vec3(0.0f, -35.0f, 0.0f));
        return engine::AnimatorController::Single("idle", clip);
    }();
    return controller;
}

engine::ParticleSystemDef IdleSparkles(Color tint)
{
    engine::ParticleSystemDef def;
    def.main.duration = 2.0f;
    def.main.startLifetime = {0.8f, 1.3f};
    def.main.startSpeed = {0.1f, 0.35f};
    def.main.startSize = {0.08f, 0.16f};
    def.main.startColor = tint;
    def.main.gravityModifier = -0.04f; // drift upwards
    def.main.maxParticles = 24;
    def.emission.rateOverTime = 9.0f;
    def.shape.shape = engine::EmitterShape::Sphere;
    def.shape.radius = 0.75f;
    def.sizeOverLifetime.enabled = true;
    def.sizeOverLifetime.size = engine::FloatCurve({{0.0f, 0.3f}, {0.3f, 1.0f}, {1.0f, 0.0f}});
    return def;
}

engine::ParticleSystemDef CollectBurst(Color tint)
{
    engine::ParticleSystemDef def;
    def.main.duration = 0.6f;
    def.main.looping = false;
    def.main.playOnAwake = false;
    def.main.startLifetime = {0.35f, 0.65f};
    def.main.startSpeed = {2.5f, 5.0f};
    def.main.startSize = {0.2f, 0.38f};
    def.main.startColor = tint;
    def.main.simulationSpace = engine::SimulationSpace::World; // the sparks stay where the item was
    def.main.maxParticles = 40;
    def.emission.rateOverTime = 0.0f;
    def.emission.bursts = {{0.0f, 32}};
    def.shape.shape = engine::EmitterShape::Sphere;
    def.shape.radius = 0.3f;
    def.sizeOverLifetime.enabled = true;
    def.sizeOverLifetime.size = engine::FloatCurve::Linear(1.0f, 0.0f);
    def.colorOverLifetime.enabled = true;
    def.colorOverLifetime.color = engine::Gradient::Blend(Color::White(), Color(1, 1, 1, 0));
    return def;
}

engine::SceneObject& BuildItem(engine::Scene& scene, ItemScript::ItemType type)
{
    const bool blitz = type == ItemScript::ItemType::Blitz;
    const Color tint = blitz ? Color(1.0f, 0.85f, 0.2f) : Color(0.35f, 0.8f, 1.0f);

    engine::SceneObject& root = scene.Create(blitz ? "ItemBlitz" : "ItemSchild");
    root.tag = "Item";
    root.Add<engine::SphereCollider>(
        engine::SphereColliderDef{.radius = 0.8f, .center = floatCentre, .isTrigger = true});
    ItemScript& item = root.Add<ItemScript>();
    item.item = type;
    item.anim = root.Add<engine::Animator>(FloatController());

    engine::SceneObject& floater = props::Pivot(scene, root, "Float", floatCentre);

    // A pale, lit-from-inside bubble that stays put while the model bobs inside it: it reads as glass on
    // a dark road and on bright grass alike.
    engine::SceneObject& bubble = props::Pivot(scene, root, "Bubble", floatCentre);
    auto bubbleMat = props::Flat("Bubble", Color::Lerp(tint, Color::White(), 0.45f).WithAlpha(0.32f));
    bubbleMat->transparent = true;
    bubbleMat->emission = true;
    bubbleMat->SetColor("_EmissionColor", Color(tint.r * 0.22f, tint.g * 0.22f, tint.b * 0.22f));
    engine::SceneObject& ball =
        props::Part(scene, bubble, "Ball", props::Sphere(), bubbleMat, glm::vec3(0.0f), glm::vec3(1.5f));
    ball.Get<engine::MeshRenderer>()->castShadows = false;
    // A glowing disc on the ground under it, so the item's spot reads from far down the road.
    MeshMerger disc;
    disc.AddCylinder(glm::vec3(0.0f), 1.0f, 0.02f, Color::White());
    auto discMat = props::Flat("ItemSpot", tint.WithAlpha(0.45f));
    discMat->transparent = true;
    discMat->unlit = true;
    engine::SceneObject& spot = props::Part(scene, bubble, "Spot", disc.Build("ItemSpot"), discMat,
                                            {0.0f, 0.03f - floatCentre.y, 0.0f}, glm::vec3(1.4f, 1.0f, 1.4f));
    spot.Get<engine::MeshRenderer>()->castShadows = false;
    item.objBubble = bubble;

    // The model pops a little from its own light, so it stays bright in a shadow. A copy: the painted
    // material is shared by every prop, and an obstacle must not glow because an item does.
    auto modelMat = std::make_shared<engine::Material>(*props::Painted());
    modelMat->name = "ItemModel";
    modelMat->emission = true;
    modelMat->SetColor("_EmissionColor", Color(0.3f, 0.3f, 0.3f));
    engine::SceneObject& bolt =
        props::Part(scene, floater, "Blitz", BoltMesh(), modelMat, glm::vec3(0.0f), glm::vec3(modelScale));
    engine::SceneObject& shield = props::Part(scene, floater, "Schild", ShieldMesh(), modelMat,
                                              glm::vec3(0.0f, 0.02f, 0.0f), glm::vec3(modelScale));
    bolt.SetActive(blitz); // as the item shows it, so the first frame is right too
    shield.SetActive(!blitz);
    item.itemBlitz = bolt;
    item.itemSchild = shield;

    engine::ParticleSystem& idle =
        props::Pivot(scene, root, "Idle", floatCentre).Add<engine::ParticleSystem>(IdleSparkles(tint));
    idle.additive = true;
    item.psIdle = idle;
    engine::ParticleSystem& collect =
        props::Pivot(scene, root, "Collect", floatCentre).Add<engine::ParticleSystem>(CollectBurst(tint));
    collect.additive = true;
    item.psCollect = collect;
    return root;
}

} // namespace

engine::Template ItemTemplate(ItemScript::ItemType type)
{
    return [type](engine::Scene& scene) -> engine::SceneObject& { return BuildItem(scene, type); };
}

} // namespace content
