#pragma once

#include <cstdio>
#include <string>

#include "app/InputRecord.h"
#include "engine/core/Platform.h"

namespace engine {
class Engine;
}

namespace app {

/// Stands between the engine and its back end and writes each frame's input and frame time to a
/// recording (--record FILE) as the frame runs; the back end does everything else as usual.
class InputRecorder : public engine::Platform
{
public:
    explicit InputRecorder(engine::Platform& inner) : inner(inner) {}
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Creates the file and writes the header line; false with a message naming the file.
    bool Open(const std::string& path, const InputRecord& header, std::string* error);
    /// Writes the end line (frame count and state hash) and closes the file. False with a message when
    /// any line could not be written, flushed or closed: the recording is incomplete.
    bool Finish(const engine::Engine& engine, std::string* error);

    void PollEvents(engine::Engine& engine) override;
    double FrameSeconds() override;
    engine::AppServices& Services() override { return inner.Services(); }
    bool CanRender() const override { return inner.CanRender(); }
    void Render(engine::Engine& engine) override { inner.Render(engine); }
    void EndFrame(engine::Engine& engine) override { inner.EndFrame(engine); }
    bool Paused() const override { return inner.Paused(); }
    void WaitWhilePaused(engine::Engine& engine) override { inner.WaitWhilePaused(engine); }
    bool QuitRequested() const override { return inner.QuitRequested(); }

private:
    void WriteLine(const std::string& line);

    engine::Platform& inner;
    std::FILE* file = nullptr;
    std::string path;
    std::string writeError; // the first failed write
    RecordedFrame frame;    // this frame's, filled by PollEvents and FrameSeconds
    RecordedFrame previous;
    int64_t frames = 0;
};

} // namespace app
