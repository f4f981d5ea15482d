#pragma once

#include <memory>

namespace engine {
class AnimatorController;
}

namespace content::hud {

struct HudLook;

/// The ink bar's state machine. Layer 0: "idle", "fill" (a bulge when ink is used). Layer 1: "idle",
/// "ColorRed" (a red flash over the ink). Layer 2: "air", "ground", switched by the flag "green": on
/// ground the ink turns green and the bar glows. Each played state starts at its strongest pose, so a
/// state restarted at every point drawn holds that pose while the drawing goes on.
std::shared_ptr<const engine::AnimatorController> InkBarController(const HudLook& look);

/// Layer 0: "idle", "bounce" (pops in from `peak` times its size and settles at 1).
std::shared_ptr<const engine::AnimatorController> BounceController(float peak);

/// The tutorial's finger: one looping state "drag" sliding it sideways.
std::shared_ptr<const engine::AnimatorController> FingerController();

/// The draw prompt's finger: one looping state "drag", pressing low and sliding up the screen, the way a
/// road is drawn forward.
std::shared_ptr<const engine::AnimatorController> DragController();

} // namespace content::hud
