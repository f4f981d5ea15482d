/*
 * Assembles one racer as a tree of scene objects and hands its scripts references to the parts
 * they work with. BuildRacer makes the root first, then the road branch, the car branch and the
 * camera rig; the small helpers above it fill in materials, particle effects, arrow and shield.
 * One spline links the branches: the drawing script, the road mesh and the car's follower all get
 * the same one, so the road must be built before the car. Object names matter too, because the
 * drift clip finds the car model sets by path.
 */
#include "game/content/RaceTemplates.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneObject.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineMesh.h"
#include "game/content/GameSounds.h"
#include "game/content/PropParts.h"
#include "game/content/ShellScenesUi.h"
#include "game/race/DrawScript.h"
#include "game/race/EngineSound.h"
#include "game/race/FollowScript.h"
#include "game/race/PlayerScript.h"
#include "game/race/RacePhysics.h"

namespace content {

namespace {

using Mat = std::shared_ptr<engine::Material>;

// Each call makes a new material, so parts that are to share one must keep the returned pointer,
// as the arrow's stem and tip do.
Mat Flat(const char* name, engine::Color color, bool transparent = false)
{
    auto m = std::make_shared<engine::Material>(name, color);
    m->transparent = transparent;
    return m;
}

// The system sits at the parent's origin; a caller that wants it elsewhere moves it through the
// returned reference, as the driving dust does.
engine::ParticleSystem& Effect(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                               engine::ParticleSystemDef def)
{
    engine::SceneObject& obj = scene.Create(name, parent);
    return obj.Add<engine::ParticleSystem>(def);
}

// Settings for a one-shot puff: the emission rate is zero, so all particles come from the single
// burst at time 0. Life, speed and size each range from half the given value up to the value
// itself. The hit effect (40, 6.0, 0.35, 0.6) thus throws 40 particles that live 0.3 to 0.6 s, at
// speeds of 3 to 6 and sizes of 0.175 to 0.35.
engine::ParticleSystemDef Burst(engine::Color color, int count, float speed, float size, float life)
{
    engine::ParticleSystemDef def;
    def.main.duration = 0.5f;
    def.main.looping = false;
    def.main.playOnAwake = false;
    def.main.startLifetime = {life * 0.5f, life};
    def.main.startSpeed = {speed * 0.5f, speed};
    def.main.startSize = {size * 0.5f, size};
    def.main.startColor = color;
    def.main.gravityModifier = 0.3f;
    // World space leaves the particles where they burst while the car drives on.
    def.main.simulationSpace = engine::SimulationSpace::World;
    def.emission.rateOverTime = 0.0f;
    def.emission.bursts = {{0.0f, count}};
    def.shape.shape = engine::EmitterShape::Sphere;
    def.shape.radius = 0.3f;
    return def;
}

// "drift": the car model slews sideways and back when the level is won.
std::shared_ptr<engine::AnimatorController> RacerAnimator()
{
    auto c = std::make_shared<engine::AnimatorController>();
    // Idle has no clip, so it moves nothing.
    c->AddState(0, "idle", nullptr);
    auto drift = std::make_shared<engine::AnimationClip>("drift");
    // Paths start at the racer's root, which holds the animator, and must match the object names
    // given in BuildRacer. All three sets get the same keys, so the move works whichever set is
    // showing: 35 degrees of yaw at 0.35 s, straight again at 0.9 s. The sets turn rather than Car
    // itself, which carries the follower and the body.
    for (const char* set : {"Car/ModelsToon", "Car/ModelsReal", "Car/ModelsFred"})
        drift->Add(set, engine::AnimatedProperty::LocalRotation)
            .Key(0.0f, glm::vec3(0.0f))
            .Key(0.35f, glm::vec3(0.0f, 35.0f, 0.0f))
            .Key(0.9f, glm::vec3(0.0f))
            .SetInterpolation(engine::Interpolation::Smooth);
    c->AddState(0, "drift", drift);
    return c;
}

void Arrow(engine::Scene& scene, engine::SceneObject& car, PlayerScript& player)
{
    engine::SceneObject& arrow = scene.Create("Pfeil", car);
    arrow.transform.localPosition = {0.0f, 2.6f, 0.0f};
    const Mat yellow = Flat("Arrow", ui::Hsv(50, 95, 100));
    engine::SceneObject& stem = scene.Create("Stem", arrow);
    stem.transform.localPosition = {0.0f, 0.45f, 0.0f};
    stem.transform.localScale = {0.22f, 0.6f, 0.22f};
    stem.Add<engine::MeshRenderer>(props::Cube(), yellow);
    engine::SceneObject& tip = scene.Create("Tip", arrow);
    // A square turned by 45 degrees stands on its corner, and the lower corner is the arrow's
    // point. Its half diagonal is about 0.35, while the stem reaches down to 0.45 - 0.3 = 0.15, so
    // the two overlap without a gap.
    tip.transform.SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    tip.transform.localScale = {0.5f, 0.5f, 0.22f};
    tip.Add<engine::MeshRenderer>(props::Cube(), yellow);
    // The empty path means the arrow object itself. The keys write the whole local position, so
    // they repeat the resting height of 2.6 set above; change both together. First and last key
    // are equal, so the repeat shows no jump.
    auto bob = std::make_shared<engine::AnimationClip>("bob", true);
    bob->Add("", engine::AnimatedProperty::LocalPosition)
        .Key(0.0f, glm::vec3(0.0f, 2.6f, 0.0f))
        .Key(0.5f, glm::vec3(0.0f, 2.9f, 0.0f))
        .Key(1.0f, glm::vec3(0.0f, 2.6f, 0.0f))
        .SetInterpolation(engine::Interpolation::Smooth);
    arrow.Add<engine::Animator>(engine::AnimatorController::Single("bob", bob));
    player.objPfeil = arrow;
}

// One ball for every racer's shield.
std::shared_ptr<engine::Mesh> ShieldBall()
{
    // Built on the first call and kept for the rest of the process, so later racers and rebuilt
    // scenes reuse it.
    static const std::shared_ptr<engine::Mesh> mesh = engine::Primitives::Sphere();
    return mesh;
}

// Makes two separate objects, the whole bubble and its broken pieces, both inactive. The follow
// script receives both and can switch each on its own.
void Shield(engine::Scene& scene, engine::SceneObject& car, FollowScript& follow)
{
    engine::SceneObject& bubble = scene.Create("Schild", car);
    bubble.transform.localPosition = {0.0f, 0.6f, 0.0f};
    bubble.transform.localScale = glm::vec3(2.6f, 2.0f, 3.0f);
    bubble.Add<engine::MeshRenderer>(ShieldBall(),
                                     Flat("Shield", ui::Hsv(190, 60, 100, 35), true));
    bubble.SetActive(false);
    follow.objSchild = bubble;

    // The pieces of a broken shield: shards that fly apart and stay in the world.
    engine::SceneObject& broken = scene.Create("SchildBruch", car);
    broken.transform.localPosition = {0.0f, 0.6f, 0.0f};
    const Mat shard = Flat("Shard", ui::Hsv(190, 60, 100, 60), true);
    // Offsets from the bubble's centre: right, left, front, back and two low corners.
    const glm::vec3 spots[] = {{1, 0.3f, 0},     {-1, 0.3f, 0},       {0, 0.9f, 1.2f},
                               {0, 0.9f, -1.2f}, {0.7f, -0.2f, 0.9f}, {-0.7f, -0.2f, -0.9f}};
    for (const glm::vec3& at : spots)
    {
        engine::SceneObject& piece = scene.Create("Shard", broken);
        piece.SetLayer(RacePhysics::carParts);
        piece.transform.localPosition = at;
        piece.transform.localScale = {0.45f, 0.45f, 0.08f};
        // The tilt comes from the offset, so the shards lie at different angles without random
        // numbers: the spot (1, 0.3, 0) gives 12, 50 and 0 degrees.
        piece.transform.SetLocalEulerAngles({at.y * 40.0f, at.x * 50.0f, at.z * 30.0f});
        piece.Add<engine::MeshRenderer>(props::Cube(), shard);
        piece.Add<engine::RigidBody>(engine::RigidBodyDef{.mass = 0.1f});
        piece.Add<engine::BoxCollider>();
    }
    // All six shards hang under this one object, so a single switch brings them out together.
    broken.SetActive(false);
    follow.objSchildBruch = broken;
}

} // namespace

engine::SceneObject& BuildRacer(engine::Scene& scene)
{
    engine::SceneObject& root = scene.Create("Racer");
    PlayerScript& player = root.Add<PlayerScript>();
    player.anim = root.Add<engine::Animator>(RacerAnimator());
    // The draw point's trigger below belongs to this body, so its volumes reach PlayerScript.
    root.Add<engine::RigidBody>(
        engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .useGravity = false});

    // Road drawing.
    engine::SceneObject& road = scene.Create("Road", root);
    DrawScript& draw = road.Add<DrawScript>();
    player.draw = draw;
    engine::SceneObject& drawPoint = scene.Create("DrawPoint", road);
    drawPoint.SetLayer(RacePhysics::drawPoint);
    drawPoint.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = glm::vec3(0.4f), .isTrigger = true});
    {
        engine::ParticleSystemDef def;
        def.main.startLifetime = {0.3f, 0.6f};
        def.main.startSpeed = {0.5f, 1.5f};
        def.main.startSize = {0.15f, 0.35f};
        def.main.startColor = ui::Hsv(55, 40, 100);
        def.main.simulationSpace = engine::SimulationSpace::World;
        // Stays off at the start; the drawing script holds the reference through drawPS.
        def.main.playOnAwake = false;
        def.emission.rateOverTime = 40.0f;
        def.shape.shape = engine::EmitterShape::Sphere;
        def.shape.radius = 0.2f;
        engine::ParticleSystem& ps = drawPoint.Add<engine::ParticleSystem>(def);
        ps.additive = true;
        draw.drawPS = ps;
    }
    draw.drawPoint = drawPoint.transform;
    const Mat roadGrey = Flat("Road", ui::Hsv(220, 10, 55));
    const Mat roadSide = Flat("RoadSide", ui::Hsv(220, 12, 32));
    // Slot 0 is the top and slot 1 the sides, the same order as the renderer's materials below.
    // Both road sets start out in the same grey.
    draw.matRoad1 = {roadGrey, roadSide};
    draw.matRoad2 = {roadGrey, roadSide};
    engine::SceneObject& splineObj = scene.Create("Spline", road);
    auto& spline = splineObj.Add<engine::SplineComputer>();
    spline.SetSampleRate(8);
    // The renderer starts without a mesh. Its single material is replaced at once by the pair, one
    // for each slot of the road.
    splineObj.Add<engine::MeshRenderer>(nullptr, roadGrey).materials = {roadGrey, roadSide};
    auto& mesh = splineObj.Add<engine::SplineMesh>();
    mesh.spline = spline;
    // The kerbs lie just below the top, so where two roads (or one road twice) cross, a top hides the kerbs
    // under it; every racer's road lies at its own height, 0.001 to 0.008 apart, and 0.004 keeps at least
    // 0.002 between any kerb and the top of a road it crosses.
    mesh.GetChannel(0).profile = engine::RoadProfile::FlatRoad(2.3f, -0.004f, 0.14f, 0.25f);
    draw.spline = spline;
    draw.splineMesh = mesh;

    // The car.
    engine::SceneObject& car = scene.Create("Car", root);
    car.SetLayer(RacePhysics::car);
    FollowScript& follow = car.Add<FollowScript>();
    player.follow = follow;
    auto& follower = car.Add<engine::SplineFollower>();
    follower.spline = spline;
    // Kinematic, so forces and collisions do not push the car off its course.
    car.Add<engine::RigidBody>(engine::RigidBodyDef{.type = engine::BodyType::Kinematic, .mass = 1.0f});
    car.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = FollowScript::bodySize,
                                                        .center = {0.0f, FollowScript::bodyAboveRoad, 0.0f}});
    engine::SceneObject* sets[3] = {};
    const char* setNames[3] = {"ModelsToon", "ModelsReal", "ModelsFred"};
    // The index serves twice, as the place in setNames and as the set number for BuildCarModelSet,
    // so the order must stay toon, sporty, truck.
    for (int s = 0; s < 3; ++s)
    {
        sets[s] = &scene.Create(setNames[s], car);
        BuildCarModelSet(scene, *sets[s], s);
    }
    follow.objModelToon = sets[0]->transform;
    follow.objModelReal = sets[1]->transform;
    follow.objModelFred = sets[2]->transform;
    Shield(scene, car, follow);
    follow.psHit = Effect(scene, "psHit", car, Burst(ui::Hsv(40, 90, 100), 40, 6.0f, 0.35f, 0.6f));
    follow.psDestroy = Effect(scene, "psDestroy", car, Burst(ui::Hsv(220, 10, 60, 80), 25, 2.5f, 0.9f, 1.0f));
    {
        engine::ParticleSystemDef def;
        def.main.startLifetime = {0.4f, 0.7f};
        def.main.startSpeed = {0.3f, 0.8f};
        def.main.startSize = {0.25f, 0.5f};
        def.main.startColor = ui::Hsv(35, 20, 95, 55);
        def.main.simulationSpace = engine::SimulationSpace::World;
        // At 18 a second and a life of 0.4 to 0.7 s, about ten puffs are alive at once.
        def.emission.rateOverTime = 18.0f;
        def.shape.shape = engine::EmitterShape::Sphere;
        def.shape.radius = 0.3f;
        engine::ParticleSystem& dust = Effect(scene, "psDrive", car, def);
        dust.GetTransform().localPosition = {0.0f, 0.1f, -1.0f};
        follow.psDrive = dust;
    }
    Arrow(scene, car, player);
    {
        engine::SceneObject& hum = scene.Create("EngineSound", car);
        auto& engineSound = hum.Add<EngineSound>();
        engineSound.car = follow;
        engineSound.tone = hum.Add<engine::AudioSource>();
        engineSound.tone->clip = EngineTone();
    }

    // The camera rig follows the car (the chase camera moves it); the target sits behind and above.
    engine::SceneObject& rig = scene.Create("CameraRig", root);
    // The rig hangs under the root and not under the car, so the car's own turns do not swing the
    // camera target.
    engine::SceneObject& target = scene.Create("CameraTarget", rig);
    target.transform.localPosition = {0.0f, 3.6f, -7.0f};
    follow.cameraFollow = target.transform;
    // The scene owns the whole tree; the caller gets only a reference to its root.
    return root;
}

} // namespace content
