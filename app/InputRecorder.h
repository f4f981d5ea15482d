#pragma once

#include <cstdio>
#include <string>

#include "app/InputRecord.h"
#include "app/PlatformWrapper.h"

namespace engine {
class Engine;
}

namespace app {

/// Stands between the engine and its back end and writes each frame's input and frame time to a
/// recording (--record FILE) as the frame runs; the back end does everything else as usual.
class InputRecorder : public PlatformWrapper
{
public:
    explicit InputRecorder(engine::Platform& inner) : PlatformWrapper(inner) {}
    ~InputRecorder() override;

    /// Creates the file and writes the header line; false with a message naming the file.
    bool Open(const std::string& path, const InputRecord& header, std::string* error);
    /// Writes the end line (frame count and state hash) and closes the file. False with a message when
    /// any line could not be written, flushed or closed: the recording is incomplete.
    bool Finish(const engine::Engine& engine, std::string* error);

    void PollEvents(engine::Engine& engine) override;
    double FrameSeconds() override;

private:
    void WriteLine(const std::string& line);

    std::FILE* file = nullptr;
    std::string path;
    std::string writeError; // the first failed write
    RecordedFrame frame;    // this frame's, filled by PollEvents and FrameSeconds
    RecordedFrame previous;
    int64_t frames = 0;
};

} // namespace app
