/*
 * Builds the keyframed animation controllers that the race interface attaches to its ink bar,
 * countdown, place display and finger prompts. Each function fills clips with timed keys and
 * returns them in a new controller, so nothing is shared between calls. Tracks find their targets
 * by child path, so the names given when the ink bar is built must match the paths here. The ink
 * bar's controller takes its colours from the edition's look, while the others move or scale with
 * fixed keys.
 */
#include "game/content/RaceHudAnimations.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "game/content/RaceHudLook.h"

namespace content::hud {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Interpolation;

std::shared_ptr<AnimationClip> Clip(const char* name, bool loop = false)
{
    return std::make_shared<AnimationClip>(name, loop);
}

} // namespace

std::shared_ptr<const engine::AnimatorController> InkBarController(const HudLook& look)
{
    auto controller = std::make_shared<engine::AnimatorController>();

    auto fill = Clip("InkFill");
    // Scaling the body takes the track, icon and caption along, since all of them are its
    // children.
    fill->Add("Body", AnimatedProperty::LocalScale)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, glm::vec3(1.14f, 1.02f, 1.0f))
        .Key(0.2f, glm::vec3(1.0f, 1.0f, 1.0f));
    controller->AddState(0, "idle", nullptr);
    controller->AddState(0, "fill", fill);
    controller->layers[0].name = "Base";

    auto red = Clip("InkColorRed");
    // The flash has its own image because the fill's colour is already driven by layer 2. It fades
    // from alpha 0.8 to 0 in 0.4 s.
    red->Add("Body/Track/Flash", AnimatedProperty::GraphicColor)
        .Key(0.0f, look.warn.WithAlpha(0.8f))
        .Key(0.4f, look.warn.WithAlpha(0.0f));
    controller->AddState(1, "idle", nullptr);
    controller->AddState(1, "ColorRed", red);
    controller->layers[1].name = "Color";

    auto air = Clip("InkAir");
    // Single keys hold constant colours. Both states key the same two properties, so leaving the
    // ground restores the ink colour and hides the glow.
    air->Add("Body/Track/Fill", AnimatedProperty::GraphicColor).Key(0.0f, look.ink);
    air->Add("Body/Glow", AnimatedProperty::GraphicColor).Key(0.0f, look.ground.WithAlpha(0.0f));
    auto ground = Clip("InkGround", true);
    ground->Add("Body/Track/Fill", AnimatedProperty::GraphicColor).Key(0.0f, look.ground);
    // The first and last keys match at alpha 0.75, so the 0.9 s pulse loops without a jump.
    ground->Add("Body/Glow", AnimatedProperty::GraphicColor)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, look.ground.WithAlpha(0.75f))
        .Key(0.45f, look.ground.WithAlpha(0.35f))
        .Key(0.9f, look.ground.WithAlpha(0.75f));
    controller->AddState(2, "air", air);
    controller->AddState(2, "ground", ground);
    controller->layers[2].name = "Ground";
    controller->AddFlag("green", false);
    // The two conditions are opposites, so for either value of the flag just one state is stable.
    controller->AddTransition(2, "air", {.to = "ground", .conditions = {{"green", true}}, .duration = 0.12f});
    controller->AddTransition(2, "ground",
                              {.to = "air", .conditions = {{"green", false}}, .duration = 0.25f});
    return controller;
}

std::shared_ptr<const engine::AnimatorController> BounceController(float peak)
{
    auto controller = std::make_shared<engine::AnimatorController>();
    auto bounce = Clip("Bounce");
    // With a peak of 1.9 the scale runs 1.9, 0.9, 1.05, 1: it undershoots, overshoots slightly,
    // then settles at normal size.
    bounce->Add("", AnimatedProperty::LocalScale)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, glm::vec3(peak, peak, 1.0f))
        .Key(0.14f, glm::vec3(0.9f, 0.9f, 1.0f))
        .Key(0.24f, glm::vec3(1.05f, 1.05f, 1.0f))
        .Key(0.32f, glm::vec3(1.0f, 1.0f, 1.0f));
    controller->AddState(0, "idle", nullptr);
    controller->AddState(0, "bounce", bounce);
    return controller;
}

std::shared_ptr<const engine::AnimatorController> FingerController()
{
    auto drag = Clip("FingerDrag", true);
    drag->Add("", AnimatedProperty::LocalPosition)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, glm::vec3(-90.0f, 0.0f, 0.0f))
        .Key(0.8f, glm::vec3(90.0f, 12.0f, 0.0f))
        .Key(1.6f, glm::vec3(-90.0f, 0.0f, 0.0f));
    return engine::AnimatorController::Single("drag", drag);
}

std::shared_ptr<const engine::AnimatorController> DragController()
{
    auto drag = Clip("FingerDragUp", true);
    drag->Add("", AnimatedProperty::LocalPosition)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, glm::vec3(-30.0f, -70.0f, 0.0f))
        .Key(0.3f, glm::vec3(-30.0f, -70.0f, 0.0f))
        .Key(1.1f, glm::vec3(30.0f, 70.0f, 0.0f))
        .Key(1.4f, glm::vec3(30.0f, 70.0f, 0.0f))
        .Key(1.6f, glm::vec3(-30.0f, -70.0f, 0.0f));
    // These key times pair with the position's: the finger shrinks while resting at the start,
    // stays small through the stroke, and grows back before the quick 0.2 s return, so that return
    // doesn't read as drawing.
    drag->Add("", AnimatedProperty::LocalScale)
        .SetInterpolation(Interpolation::Smooth)
        .Key(0.0f, glm::vec3(1.1f, 1.1f, 1.0f))
        .Key(0.3f, glm::vec3(0.92f, 0.92f, 1.0f))
        .Key(1.1f, glm::vec3(0.92f, 0.92f, 1.0f))
        .Key(1.4f, glm::vec3(1.1f, 1.1f, 1.0f))
        .Key(1.6f, glm::vec3(1.1f, 1.1f, 1.0f));
    return engine::AnimatorController::Single("drag", drag);
}

} // namespace content::hud
