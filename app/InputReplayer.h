#pragma once

#include <cstddef>
#include <vector>

#include "app/InputRecord.h"
#include "engine/core/Platform.h"

namespace app {

/// Stands between the engine and its back end and gives the engine a recording's input and frame times
/// in place of the back end's (--replay FILE). The back end still runs (window events, drawing, pacing);
/// the run ends after the last recorded frame.
class InputReplayer : public engine::Platform
{
public:
    InputReplayer(engine::Platform& inner, const std::vector<RecordedFrame>& frames)
        : inner(inner), frames(frames)
    {
    }

    /// Every recorded frame has run.
    bool Finished() const { return next >= frames.size(); }
    size_t FramesPlayed() const { return next; }

    void PollEvents(engine::Engine& engine) override;
    double FrameSeconds() override;
    engine::AppServices& Services() override { return inner.Services(); }
    bool CanRender() const override { return inner.CanRender(); }
    void Render(engine::Engine& engine) override { inner.Render(engine); }
    void EndFrame(engine::Engine& engine) override { inner.EndFrame(engine); }
    bool Paused() const override { return inner.Paused(); }
    void WaitWhilePaused(engine::Engine& engine) override { inner.WaitWhilePaused(engine); }
    bool QuitRequested() const override { return Finished() || inner.QuitRequested(); }

private:
    engine::Platform& inner;
    const std::vector<RecordedFrame>& frames;
    size_t next = 0; // the frame about to run
};

} // namespace app
