#pragma once

#include "engine/core/Platform.h"

namespace app {

/// A platform that stands between the engine and its back end (the bot, the recorder, the replayer):
/// every call it does not take over itself goes on to the back end unchanged.
class PlatformWrapper : public engine::Platform
{
public:
    explicit PlatformWrapper(engine::Platform& inner) : inner(inner) {}
    PlatformWrapper(const PlatformWrapper&) = delete;
    PlatformWrapper& operator=(const PlatformWrapper&) = delete;

    void PollEvents(engine::Engine& engine) override { inner.PollEvents(engine); }
    double FrameSeconds() override { return inner.FrameSeconds(); }
    engine::AppServices& Services() override { return inner.Services(); }
    bool CanRender() const override { return inner.CanRender(); }
    void Render(engine::Engine& engine) override { inner.Render(engine); }
    void EndFrame(engine::Engine& engine) override { inner.EndFrame(engine); }
    bool Paused() const override { return inner.Paused(); }
    void WaitWhilePaused(engine::Engine& engine) override { inner.WaitWhilePaused(engine); }
    bool QuitRequested() const override { return inner.QuitRequested(); }

protected:
    engine::Platform& inner; ///< the back end
};

} // namespace app
