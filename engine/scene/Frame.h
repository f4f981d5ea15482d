#pragma once

#include <cstdint>

namespace engine {

class Engine;

/// The phases of one frame, the same for every back end. The game depends on this order.
///
///  1. Input       platform events into this frame's input; answered dialogs run their actions;
///                 Screen::waitingForTap cleared (the game sets it again in its hooks).
///  2. Time        scaled and real frame time advance (huge frames clamped to Time::maximumDeltaTime).
///  3. FixedSteps  as many 1/60 s steps as the accumulated scaled time holds, at most
///                 Time::maximumFixedSteps (the rest is dropped): fixed-update hooks, then each system's
///                 step (physics), then contacts (trigger enter/exit, collisions).
///  4. Update      start pass (OnStart of components not yet started), per-frame hooks, then due
///                 delayed calls and routines.
///  5. LateUpdate  after-update hooks, then engine animation: animators, particles, followers, audio.
///  6. EndOfFrame  deferred destroys, then a pending scene load or activation.
///  7. Render      the window back end draws the frame; the headless one draws nothing. What moved in
///                 the last fixed step and not since (DrawnPoses) is drawn between its poses before and
///                 after that step, then put back: the game never sees a drawn pose.
enum class FramePhase
{
    Input = 1,
    Time,
    FixedSteps,
    Update,
    LateUpdate,
    EndOfFrame,
    Render,
};

/// Runs one frame of the engine on its platform.
void RunFrame(Engine& engine);

/// Runs frames until the platform asks to quit or `maxFrames` frames ran (0: no limit).
/// Returns the number of frames run.
int64_t RunLoop(Engine& engine, int64_t maxFrames = 0);

} // namespace engine
