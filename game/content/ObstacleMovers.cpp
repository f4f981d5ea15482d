/*
 * Builds three moving road obstacles: a pair of swinging doors, a sweeping arm and a row of four
 * stamps. Each builder creates a child of the given root, merges the fixed parts into one mesh for
 * a frame that carries the ObstacleScript2 and the static post blocks, and hangs the moving parts
 * on pivots. The clips address objects by name, so the names given to pivots and parts must match
 * the track names. The doors and the sweeper run one clip on the whole obstacle, while each stamp
 * has an animator of its own.
 */
#include "game/content/ObstacleParts.h"

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/content/PropParts.h"
#include "game/race/ObstacleScript2.h"

namespace content::obstacles {

namespace {
using engine::AnimatedProperty;
using engine::Interpolation;
using props::MeshMerger;
namespace pal = props::palette;
} // namespace

engine::SceneObject& BuildTwoDoors(engine::Scene& scene, engine::SceneObject& root)
{
    engine::SceneObject& kind = scene.Create("TwoDoors", root);
    MeshMerger gate;
    for (float side : {-1.0f, 1.0f})
    {
        gate.AddBox({side * 1.12f, 0.03f, 0.0f}, {0.3f, 0.06f, 0.3f}, pal::metalDark);
        gate.AddBox({side * 1.12f, 0.55f, 0.0f}, {0.14f, 1.1f, 0.14f}, pal::metal);
        gate.AddBox({side * 1.12f, 1.13f, 0.0f}, {0.2f, 0.06f, 0.2f}, pal::warning);
    }
    // The beam's underside is at 1.05 - 0.05 = 1.0, above the 0.82 high door panels, so they can
    // swing beneath it.
    gate.AddBox({0.0f, 1.05f, 0.0f}, {2.38f, 0.1f, 0.14f}, pal::metal);
    GroundStripes(gate, 1.05f, 0.2f, 0.5f); // where the doors swing
    engine::SceneObject& frame =
        props::Part(scene, kind, "Frame", gate.Build("DoorGate"), props::Painted(), glm::vec3(0.0f));
    frame.Add<ObstacleScript2>();
    AddStaticBlock(scene, frame, "PostL", {-1.12f, 0.55f, 0.0f}, {0.2f, 1.1f, 0.2f});
    AddStaticBlock(scene, frame, "PostR", {1.12f, 0.55f, 0.0f}, {0.2f, 1.1f, 0.2f});

    // A door panel built from its hinge towards +x: red with a white chevron band.
    MeshMerger panel;
    panel.AddBox({0.515f, 0.42f, 0.0f}, {1.03f, 0.8f, 0.08f}, pal::hazard);
    // The band is slightly deeper than the panel, 0.09 against 0.08, so it shows on both faces
    // instead of lying inside the red box.
    panel.AddBox({0.515f, 0.42f, 0.0f}, {1.0f, 0.14f, 0.09f}, pal::stripe);
    panel.AddBox({0.98f, 0.42f, 0.0f}, {0.08f, 0.82f, 0.1f}, pal::hazardDark);
    const std::shared_ptr<engine::Mesh> doorMesh = panel.Build("DoorPanel");

    // Left hinge at x -1.05 opens by turning its panel to +z (yaw -90); the right one is its mirror.
    engine::SceneObject& left = props::Pivot(scene, kind, "HingeL", {-1.05f, 0.0f, 0.0f});
    // Yaw 180 points this panel towards -x. When shut, the left panel ends at -1.05 + 1.03 = -0.02
    // and the right one at 0.02, which leaves a narrow slit between them.
    engine::SceneObject& right =
        props::Pivot(scene, kind, "HingeR", {1.05f, 0.0f, 0.0f}, {0.0f, 180.0f, 0.0f});
    for (engine::SceneObject* hinge : {&left, &right})
    {
        engine::SceneObject& door =
            props::Part(scene, *hinge, "Door", doorMesh, props::Painted(), glm::vec3(0.0f));
        // The box has the centre and size of the red panel in the door's own space, so keep the
        // two in step when the panel changes.
        props::MakeHazard(door, {0.515f, 0.42f, 0.0f}, {1.03f, 0.8f, 0.08f});
    }

    // The first and last keys of each track hold the same pose, so the clip can repeat without a
    // jump. Across that seam the doors stay shut for 0.2 + 0.7 = 0.9 s.
    auto clip = std::make_shared<engine::AnimationClip>("TwoDoors", true);
    // Shut, swing open, stay open, swing shut: 3.2 s, the open gap held long enough to drive through.
    clip->Add("HingeL", AnimatedProperty::LocalRotation)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, glm::vec3(0.0f))
        .Key(0.7f, glm::vec3(0.0f))
        .Key(1.3f, glm::vec3(0.0f, -90.0f, 0.0f))
        .Key(2.4f, glm::vec3(0.0f, -90.0f, 0.0f))
        .Key(3.0f, glm::vec3(0.0f))
        .Key(3.2f, glm::vec3(0.0f));
    // A yaw of 270 is the same heading as -90, so both open panels point to +z, and counting up
    // from 180 keeps the turn a quarter circle. The key times must equal those of the left hinge,
    // or the doors move out of step.
    clip->Add("HingeR", AnimatedProperty::LocalRotation)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, glm::vec3(0.0f, 180.0f, 0.0f))
        .Key(0.7f, glm::vec3(0.0f, 180.0f, 0.0f))
        .Key(1.3f, glm::vec3(0.0f, 270.0f, 0.0f))
        .Key(2.4f, glm::vec3(0.0f, 270.0f, 0.0f))
        .Key(3.0f, glm::vec3(0.0f, 180.0f, 0.0f))
        .Key(3.2f, glm::vec3(0.0f, 180.0f, 0.0f));
    Animate(kind, clip);
    return kind;
}

engine::SceneObject& BuildSweeper(engine::Scene& scene, engine::SceneObject& root)
{
    engine::SceneObject& kind = scene.Create("Sweeper", root);
    MeshMerger base;
    base.AddCylinder({-1.15f, 0.04f, 0.0f}, 0.44f, 0.08f, pal::metalDark);
    base.AddCylinder({-1.15f, 0.25f, 0.0f}, 0.22f, 0.5f, pal::metal);
    base.AddCylinder({-1.15f, 0.53f, 0.0f}, 0.28f, 0.06f, pal::warning);
    // The arc the brush head sweeps, dashed on the road.
    for (int i = -10; i <= 10; ++i)
    {
        // The marks run from -50 to 50 degrees in steps of 5, the range of the arm's clip, and
        // 2.15 is the distance of the brush head from the post. The middle mark, i = 0, lies at x
        // = -1.15 + 2.15 = 1.0. A change to the clip's angles or the arm's length has to be made
        // here too.
        const glm::vec3 euler(0.0f, 5.0f * static_cast<float>(i), 0.0f);
        const glm::vec3 at =
            glm::vec3(-1.15f, 0.01f, 0.0f) + engine::Transform::Euler(euler) * glm::vec3(2.15f, 0.0f, 0.0f);
        base.AddBox(at, {0.22f, 0.02f, 0.2f}, i % 2 == 0 ? pal::warning : pal::metalDark, euler);
    }
    engine::SceneObject& frame =
        props::Part(scene, kind, "Frame", base.Build("SweeperPost"), props::Painted(), glm::vec3(0.0f));
    frame.Add<ObstacleScript2>();
    AddStaticBlock(scene, frame, "Post", {-1.15f, 0.25f, 0.0f}, {0.22f, 0.5f, 0.22f});

    // The arm reaches from the post across the whole road, low enough that no car ducks under it.
    engine::SceneObject& pivot = props::Pivot(scene, kind, "Arm", {-1.15f, 0.0f, 0.0f});
    MeshMerger arm;
    // Six blocks of 0.3 lie end to end from 0.2 to 2.0, where the brush head begins: the first is
    // centred at 0.35, the last at 1.85.
    for (int i = 0; i < 6; ++i)
        arm.AddBox({0.2f + 0.3f * static_cast<float>(i) + 0.15f, 0.2f, 0.0f}, {0.3f, 0.22f, 0.1f},
                   i % 2 == 0 ? pal::hazard : pal::stripe);
    arm.AddBox({2.15f, 0.18f, 0.0f}, {0.3f, 0.3f, 0.3f}, pal::hazardDark); // brush head at the tip
    arm.AddBox({2.15f, 0.04f, 0.0f}, {0.34f, 0.06f, 0.34f}, pal::warning);
    arm.AddCylinder({0.0f, 0.2f, 0.0f}, 0.3f, 0.24f, pal::warning);
    engine::SceneObject& moving =
        props::Part(scene, pivot, "Broom", arm.Build("SweeperArm"), props::Painted(), glm::vec3(0.0f));
    props::MakeHazard(moving, {1.25f, 0.2f, 0.0f}, {2.1f, 0.3f, 0.14f});
    // The hazard box above spans the arm and head, x 0.2 to 2.3, but is only 0.14 deep. The head
    // is 0.3 deep, so it gets a second box.
    moving.Add<engine::BoxCollider>(
        engine::BoxColliderDef{.size = {0.3f, 0.34f, 0.3f}, .center = {2.15f, 0.18f, 0.0f}});

    auto clip = std::make_shared<engine::AnimationClip>("Sweeper", true);
    clip->Add("Arm", AnimatedProperty::LocalRotation)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, glm::vec3(0.0f, -50.0f, 0.0f))
        .Key(1.5f, glm::vec3(0.0f, 50.0f, 0.0f))
        .Key(3.0f, glm::vec3(0.0f, -50.0f, 0.0f));
    Animate(kind, clip);
    return kind;
}

engine::SceneObject& BuildManyMove(engine::Scene& scene, engine::SceneObject& root)
{
    engine::SceneObject& kind = scene.Create("ManyMove", root);
    MeshMerger gantry;
    for (float side : {-1.0f, 1.0f})
    {
        gantry.AddBox({side * 1.15f, 0.03f, 0.0f}, {0.3f, 0.06f, 0.34f}, pal::metalDark);
        gantry.AddBox({side * 1.15f, 0.7f, 0.0f}, {0.14f, 1.4f, 0.14f}, pal::metal);
    }
    gantry.AddBox({0.0f, 1.42f, 0.0f}, {2.44f, 0.18f, 0.6f}, pal::metal);
    gantry.AddBox({0.0f, 1.53f, 0.0f}, {2.3f, 0.04f, 0.5f}, pal::warning);
    GroundStripes(gantry, 1.05f, 0.55f); // where the stamps land
    // A press cylinder above each stamp takes its rod in when the stamp is up.
    for (int i = 0; i < 4; ++i)
    {
        // The cylinders stand at x = -0.75, -0.25, 0.25 and 0.75; the stamp pivots below use the
        // same formula and must stay under them.
        const float x = -0.75f + 0.5f * static_cast<float>(i);
        gantry.AddBox({x, 1.84f, 0.0f}, {0.26f, 0.66f, 0.26f}, pal::metal);
        gantry.AddBox({x, 2.2f, 0.0f}, {0.3f, 0.06f, 0.3f}, pal::warning);
    }
    engine::SceneObject& frame =
        props::Part(scene, kind, "Frame", gantry.Build("StampGantry"), props::Painted(), glm::vec3(0.0f));
    frame.Add<ObstacleScript2>();
    AddStaticBlock(scene, frame, "PostL", {-1.15f, 0.7f, 0.0f}, {0.2f, 1.4f, 0.2f});
    AddStaticBlock(scene, frame, "PostR", {1.15f, 0.7f, 0.0f}, {0.2f, 1.4f, 0.2f});

    // One slam: up, a quick drop, a short rest on the road, a slow climb back. The obstacle starts the
    // four a quarter of a slam's half apart, so they fall one after another like a wave.
    auto clip = std::make_shared<engine::AnimationClip>("Stamp", true);
    // The head drops 0.75 in 0.15 s but takes 0.6 s to climb back. The heights are relative to
    // each stamp's pivot on the road, so zero means the head rests on the ground.
    clip->Add("Head", AnimatedProperty::LocalPosition)
        .Key(0.0f, glm::vec3(0.0f, 0.75f, 0.0f))
        .Key(0.55f, glm::vec3(0.0f, 0.75f, 0.0f))
        .Key(0.7f, glm::vec3(0.0f))
        .Key(1.0f, glm::vec3(0.0f))
        .Key(1.6f, glm::vec3(0.0f, 0.75f, 0.0f));
    const auto controller = engine::AnimatorController::Single("manyMove", clip);

    MeshMerger head;
    head.AddBox({0.0f, 0.25f, 0.0f}, {0.44f, 0.5f, 0.5f}, pal::hazard);
    head.AddBox({0.0f, 0.06f, 0.0f}, {0.46f, 0.12f, 0.52f}, pal::stripe);
    head.AddBox({0.0f, 0.53f, 0.0f}, {0.3f, 0.06f, 0.3f}, pal::hazardDark);
    // The rod spans 0.5 to 1.4 in head space. With the head down its top is still inside the beam
    // (1.33 to 1.51); raised by 0.75 it reaches 2.15, just under the cylinder's top at 2.17, so
    // neither end of the stroke shows a gap.
    head.AddBox({0.0f, 0.95f, 0.0f}, {0.09f, 0.9f, 0.09f}, pal::metal); // piston rod into the beam
    const std::shared_ptr<engine::Mesh> headMesh = head.Build("StampHead");
    for (int i = 0; i < 4; ++i)
    {
        engine::SceneObject& stamp = props::Pivot(scene, kind, "Stamp" + std::to_string(i),
                                                  {-0.75f + 0.5f * static_cast<float>(i), 0.0f, 0.0f});
        // The controller is shared, but each stamp has its own animator, so the four can be at
        // different points of the same clip. The track "Head" then means the child of this stamp.
        stamp.Add<engine::Animator>(controller);
        // The part is placed at the height of the clip's first key, so it does not jump when the
        // animation takes over.
        engine::SceneObject& moving =
            props::Part(scene, stamp, "Head", headMesh, props::Painted(), {0.0f, 0.75f, 0.0f});
        props::MakeHazard(moving, {0.0f, 0.25f, 0.0f}, {0.44f, 0.5f, 0.5f});
    }
    return kind;
}

} // namespace content::obstacles
