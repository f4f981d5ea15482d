/*
 * Builds four obstacle kinds, each as a named object under the given root with a motionless
 * structure, a moving part and a clip that drives it. Boxes and cylinders are merged into meshes
 * first, then turned into scene parts. Colliders are sized by separate numbers, so a change to a
 * visible shape has to be repeated in its collider. A clip finds its target by child name, so the
 * name given to the part or pivot and the one given to the clip must stay equal.
 */
#include "game/content/ObstacleParts.h"

#include <algorithm>
#include <cmath>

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

// A bar of `length` along x, in red and white blocks so its reach reads at a glance.
void StripedBar(MeshMerger& m, glm::vec3 centre, float length, float height, float depth, int blocks)
{
    // The division needs at least one block. A length of 1.9 in 7 blocks gives blocks about 0.27
    // wide.
    const float step = length / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i)
    {
        // The added half step puts each box's centre, not its edge, in its slot, so the row ends
        // exactly at half the length on both sides.
        const float x = centre.x - length * 0.5f + step * (static_cast<float>(i) + 0.5f);
        m.AddBox({x, centre.y, centre.z}, {step, height, depth}, i % 2 == 0 ? pal::hazard : pal::stripe);
    }
}

// Two posts at x = +-halfWidth with feet and a cap, and a beam across at `height` (0: no beam).
void Frame(MeshMerger& m, float halfWidth, float postHeight, float beamHeight)
{
    for (float side : {-1.0f, 1.0f})
    {
        const float x = side * halfWidth;
        m.AddBox({x, 0.03f, 0.0f}, {0.3f, 0.06f, 0.3f}, pal::metalDark);
        // Boxes are placed by their centre, so half the height stands the post on y = 0.
        m.AddBox({x, postHeight * 0.5f, 0.0f}, {0.14f, postHeight, 0.14f}, pal::metal);
        m.AddBox({x, postHeight + 0.03f, 0.0f}, {0.2f, 0.06f, 0.2f}, pal::warning);
    }
    // The extra 0.14 is one post's thickness: with a half width of 1.15 the beam ends at 1.22,
    // flush with the outer faces of the posts.
    if (beamHeight > 0.0f)
        m.AddBox({0.0f, beamHeight, 0.0f}, {halfWidth * 2.0f + 0.14f, 0.14f, 0.18f}, pal::metal);
}

engine::SceneObject& Kind(engine::Scene& scene, engine::SceneObject& root, const char* name)
{
    return scene.Create(name, root);
}

// The standing structure of a kind: one mesh, colliders on its posts.
void AddFrame(engine::Scene& scene, engine::SceneObject& kind, MeshMerger& m, float halfWidth,
              float postHeight)
{
    // Whatever belongs to the structure, such as stripes or a hanger, must be in the merger before
    // this point, because the mesh is built here.
    engine::SceneObject& frame =
        props::Part(scene, kind, "Frame", m.Build(kind.name + "Frame"), props::Painted(), glm::vec3(0.0f));
    frame.Add<ObstacleScript2>();
    // Width and height must be the ones given to Frame, or the colliders stand beside the visible
    // posts. At 0.2 they are as wide as the caps, not the 0.14 posts.
    for (float side : {-1.0f, 1.0f})
        AddStaticBlock(scene, frame, side < 0 ? "PostL" : "PostR",
                       {side * halfWidth, postHeight * 0.5f, 0.0f}, {0.2f, postHeight, 0.2f});
}

} // namespace

// Warning blocks painted across the road under a hazard, yellow and dark by turns: where not to stop.
void GroundStripes(MeshMerger& m, float halfWidth, float depth, float z)
{
    // Rounds to the count that makes the blocks nearly square: 2.6 across at depth 0.5 gives 5.2,
    // so 5 blocks of 0.52. At least two are made so that both colours show. The depth must be
    // above zero.
    const int blocks = std::max(2, static_cast<int>(std::round(halfWidth * 2.0f / depth)));
    const float step = halfWidth * 2.0f / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i)
        m.AddBox({-halfWidth + step * (static_cast<float>(i) + 0.5f), 0.01f, z}, {step, 0.02f, depth},
                 i % 2 == 0 ? pal::warning : pal::metalDark);
}

void AddStaticBlock(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                    glm::vec3 centre, glm::vec3 size)
{
    // The child itself sits at the centre, so the collider needs only a size.
    engine::SceneObject& block = props::Pivot(scene, parent, name, centre);
    block.tag = "Obstacle";
    block.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = size});
}

// The animator goes on the kind object, not on the moving part, because the clip's names are those
// of the kind's children.
void Animate(engine::SceneObject& kindObject, std::shared_ptr<engine::AnimationClip> clip)
{
    kindObject.Add<engine::Animator>(engine::AnimatorController::Single("move", std::move(clip)));
}

engine::SceneObject& BuildMoveRight(engine::Scene& scene, engine::SceneObject& root)
{
    engine::SceneObject& kind = Kind(scene, root, "MoveRight");
    MeshMerger frame;
    Frame(frame, 1.12f, 0.55f, 0.0f);
    GroundStripes(frame, 1.0f, 0.5f); // the lane the block slides in
    AddFrame(scene, kind, frame, 1.12f, 0.55f);

    MeshMerger block;
    block.AddBox({0.0f, 0.225f, 0.0f}, {0.5f, 0.45f, 0.5f}, pal::hazard);
    // Slightly wider than the red body, so the band stands out by 0.01 on each side instead of
    // flickering in the same plane.
    block.AddBox({0.0f, 0.225f, 0.0f}, {0.52f, 0.12f, 0.52f}, pal::stripe);
    block.AddBox({0.0f, 0.03f, 0.0f}, {0.54f, 0.06f, 0.54f}, pal::hazardDark);
    block.AddBox({0.0f, 0.47f, 0.0f}, {0.2f, 0.04f, 0.2f}, pal::warning);
    engine::SceneObject& moving =
        props::Part(scene, kind, "Block", block.Build("SlideBlock"), props::Painted(), glm::vec3(0.0f));
    props::MakeHazard(moving, {0.0f, 0.225f, 0.0f}, {0.5f, 0.45f, 0.5f});

    auto clip = std::make_shared<engine::AnimationClip>("MoveRight", true);
    // The block's edge gets to 0.7 + 0.25 = 0.95, inside the post colliders, which begin at 1.02.
    // The last key repeats the first so the loop closes without a jump.
    clip->Add("Block", AnimatedProperty::LocalPosition)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, glm::vec3(-0.7f, 0.0f, 0.0f))
        .Key(1.2f, glm::vec3(0.7f, 0.0f, 0.0f))
        .Key(2.4f, glm::vec3(-0.7f, 0.0f, 0.0f));
    Animate(kind, clip);
    return kind;
}

engine::SceneObject& BuildRotate(engine::Scene& scene, engine::SceneObject& root)
{
    engine::SceneObject& kind = Kind(scene, root, "Rotate");
    MeshMerger post;
    // The circle the bar sweeps, painted on the road: yellow rim, dark inside.
    post.AddCylinder({0.0f, 0.008f, 0.0f}, 2.0f, 0.016f, pal::warning);
    // Its top is at 0.020, just over the rim's 0.016, so the dark disc covers the yellow one
    // except for the outer ring.
    post.AddCylinder({0.0f, 0.012f, 0.0f}, 1.8f, 0.016f, pal::metalDark);
    post.AddCylinder({0.0f, 0.03f, 0.0f}, 0.36f, 0.06f, pal::metalDark);
    post.AddCylinder({0.0f, 0.25f, 0.0f}, 0.16f, 0.5f, pal::metal);
    // Done by hand instead of through AddFrame, which would place colliders for two side posts;
    // here one stands in the middle.
    engine::SceneObject& frame =
        props::Part(scene, kind, "Frame", post.Build("RotatePost"), props::Painted(), glm::vec3(0.0f));
    frame.Add<ObstacleScript2>();
    AddStaticBlock(scene, frame, "Post", {0.0f, 0.25f, 0.0f}, {0.16f, 0.5f, 0.16f});

    MeshMerger bar;
    // An odd number of blocks makes both ends red.
    StripedBar(bar, {0.0f, 0.23f, 0.0f}, 1.9f, 0.36f, 0.12f, 7);
    bar.AddCylinder({0.0f, 0.46f, 0.0f}, 0.3f, 0.12f, pal::warning); // the hub on top
    engine::SceneObject& moving =
        props::Part(scene, kind, "Bar", bar.Build("RotateBar"), props::Painted(), glm::vec3(0.0f));
    props::MakeHazard(moving, {0.0f, 0.23f, 0.0f}, {1.9f, 0.36f, 0.12f});

    auto clip = std::make_shared<engine::AnimationClip>("Rotate", true);
    // No smoothing here: it would slow the bar at the end of each turn. 0 and 360 degrees are the
    // same pose, so the restart is not seen.
    clip->Add("Bar", AnimatedProperty::LocalRotation)
        .Key(0.0f, glm::vec3(0.0f))
        .Key(3.0f, glm::vec3(0.0f, 360.0f, 0.0f));
    Animate(kind, clip);
    return kind;
}

engine::SceneObject& BuildSpin(engine::Scene& scene, engine::SceneObject& root)
{
    engine::SceneObject& kind = Kind(scene, root, "Spin");
    MeshMerger frame;
    Frame(frame, 1.15f, 2.1f, 2.1f);
    frame.AddBox({0.0f, 1.55f, 0.16f}, {0.1f, 1.1f, 0.1f}, pal::metal); // hanger down to the hub
    frame.AddCylinder({0.0f, 1.0f, 0.1f}, 0.1f, 0.14f, pal::metalDark, {90.0f, 0.0f, 0.0f}); // axle
    GroundStripes(frame, 1.05f, 0.3f);
    AddFrame(scene, kind, frame, 1.15f, 2.1f);

    // The cross is modelled around its own origin and the part is placed here, so rotating the
    // part turns it about the axle.
    const glm::vec3 hub(0.0f, 1.0f, 0.0f);
    MeshMerger cross;
    for (int arm = 0; arm < 4; ++arm)
    {
        const float angle = 90.0f * static_cast<float>(arm);
        // Each arm red with a white tip, turned about z.
        const glm::vec3 dir = engine::Transform::Euler({0.0f, 0.0f, angle}) * glm::vec3(0.0f, 1.0f, 0.0f);
        // The arm runs from 0.05 to 0.79 and the tip from 0.78 to 0.94, so they overlap without a
        // gap. The lowest tip passes 0.06 above the ground.
        cross.AddBox(dir * 0.42f, {0.18f, 0.74f, 0.1f}, pal::hazard, {0.0f, 0.0f, angle});
        cross.AddBox(dir * 0.86f, {0.2f, 0.16f, 0.11f}, pal::stripe, {0.0f, 0.0f, angle});
    }
    cross.AddCylinder(glm::vec3(0.0f), 0.26f, 0.14f, pal::warning, {90.0f, 0.0f, 0.0f});
    engine::SceneObject& moving =
        props::Part(scene, kind, "Cross", cross.Build("SpinCross"), props::Painted(), hub);
    // Two boxes make the cross: a car slips through only between its arms.
    props::MakeHazard(moving, glm::vec3(0.0f), {1.9f, 0.18f, 0.12f});
    // Added to the same object as the level box, so both turn with the mesh.
    moving.Add<engine::BoxCollider>(engine::BoxColliderDef{.size = {0.18f, 1.9f, 0.12f}});

    auto clip = std::make_shared<engine::AnimationClip>("Spin", true);
    // The cross looks alike every 90 degrees, so four seconds per turn bring a new gap about once
    // a second.
    clip->Add("Cross", AnimatedProperty::LocalRotation)
        .Key(0.0f, glm::vec3(0.0f))
        .Key(4.0f, glm::vec3(0.0f, 0.0f, -360.0f));
    Animate(kind, clip);
    return kind;
}

engine::SceneObject& BuildSwing(engine::Scene& scene, engine::SceneObject& root)
{
    engine::SceneObject& kind = Kind(scene, root, "Swing");
    MeshMerger frame;
    Frame(frame, 1.7f, 1.9f, 1.9f);
    frame.AddCylinder({0.0f, 1.85f, 0.0f}, 0.14f, 0.26f, pal::metalDark, {90.0f, 0.0f, 0.0f}); // pivot
    GroundStripes(frame, 1.3f, 0.5f);
    AddFrame(scene, kind, frame, 1.7f, 1.9f);

    // The pendulum hangs from its pivot: rod down, a heavy head at the bottom, 0.1 above the ground.
    engine::SceneObject& pendulum = props::Pivot(scene, kind, "Pendulum", {0.0f, 1.85f, 0.0f});
    MeshMerger hammer;
    // Heights are measured down from the pivot at 1.85, hence negative.
    hammer.AddBox({0.0f, -0.57f, 0.0f}, {0.1f, 1.14f, 0.1f}, pal::metal);
    hammer.AddBox({0.0f, -1.45f, 0.0f}, {0.72f, 0.6f, 0.5f}, pal::hazard);
    hammer.AddBox({0.0f, -1.45f, 0.0f}, {0.74f, 0.14f, 0.52f}, pal::stripe);
    // This collar spans -1.08 to -1.16 and hides the small gap between the rod's end at -1.14 and
    // the head's top at -1.15.
    hammer.AddBox({0.0f, -1.12f, 0.0f}, {0.34f, 0.08f, 0.34f}, pal::warning);
    engine::SceneObject& moving = props::Part(scene, pendulum, "Hammer", hammer.Build("SwingHammer"),
                                              props::Painted(), glm::vec3(0.0f));
    // Covers the head alone, not the rod. As a child of the pendulum it follows the swing.
    props::MakeHazard(moving, {0.0f, -1.45f, 0.0f}, {0.72f, 0.6f, 0.5f});

    auto clip = std::make_shared<engine::AnimationClip>("Swing", true);
    clip->Add("Pendulum", AnimatedProperty::LocalRotation)
        .SetInterpolation(Interpolation::Smooth) // slows at both ends like a real swing
        .Key(0.0f, glm::vec3(0.0f, 0.0f, -60.0f))
        .Key(1.2f, glm::vec3(0.0f, 0.0f, 60.0f))
        .Key(2.4f, glm::vec3(0.0f, 0.0f, -60.0f));
    Animate(kind, clip);
    return kind;
}

} // namespace content::obstacles
