#pragma once

namespace engine {

class AppServices;
class Engine;

/// A back end: where input, frame time and device services come from, and where frames go.
class Platform
{
public:
    virtual ~Platform() = default;

    /// Frame phase 1: this frame's input into engine.input (after Input::BeginFrame) and the screen size.
    virtual void PollEvents(Engine& engine) = 0;
    /// Frame phase 2: real seconds since the previous frame.
    virtual double FrameSeconds() = 0;
    virtual AppServices& Services() = 0;
    /// Frame phase 7.
    virtual bool CanRender() const { return false; }
    virtual void Render(Engine& /*engine*/) {}
    /// After the frame: pacing (sleep to the target frame rate) and the like.
    virtual void EndFrame(Engine& /*engine*/) {}
    /// True while the app is in the background or has lost focus: the loop runs no frame.
    virtual bool Paused() const { return false; }
    /// Blocks until there is something to do while paused.
    virtual void WaitWhilePaused(Engine& /*engine*/) {}
    virtual bool QuitRequested() const { return false; }
};

} // namespace engine
