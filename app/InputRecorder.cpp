#include "app/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/scene/Engine.h"

namespace app {

InputRecorder::~InputRecorder()
{
    // Still open here means Finish did not run; the file then has no end line, which Parse
    // accepts.
    if (file)
        std::fclose(file);
}

bool InputRecorder::Open(const std::string& filePath, const InputRecord& header, std::string* error)
{
    path = filePath;
    file = std::fopen(path.c_str(), "w");
    if (!file)
    {
        if (error)
            *error = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    WriteLine(header.HeaderLine());
    return true;
}

void InputRecorder::WriteLine(const std::string& line)
{
    if (!file || !writeError.empty())
        return;
    if (std::fputs(line.c_str(), file) < 0 || std::fputc('\n', file) == EOF)
        writeError = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
}

void InputRecorder::PollEvents(engine::Engine& engine)
{
    inner.PollEvents(engine);
    frame.input = engine.input.Capture(); // exactly what this frame's hooks will read
    frame.screen = engine.screen;
}

double InputRecorder::FrameSeconds()
{
    frame.frameSeconds = inner.FrameSeconds();
    WriteLine(InputRecord::FrameLine(frame, frames == 0 ? nullptr : &previous));
    // Out of the buffer once a frame: a run killed at any moment leaves every frame before this one
    // whole in the file, and at worst a last line cut short, which a replay drops.
    if (file && writeError.empty() && std::fflush(file) != 0)
        writeError = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
    previous = frame;
    ++frames;
    return frame.frameSeconds;
}

bool InputRecorder::Finish(const engine::Engine& engine, std::string* error)
{
    if (!file)
        return true;
    WriteLine(InputRecord::EndLine(frames, engine.StateHash()));
    if (writeError.empty() && (std::fflush(file) != 0 || std::ferror(file)))
        writeError = "cannot write the recording \"" + path + "\": " + std::strerror(errno);
    if (std::fclose(file) != 0 && writeError.empty())
        writeError = "cannot close the recording \"" + path + "\": " + std::strerror(errno);
    // fclose ends the stream even when it fails, so the pointer is cleared either way and the
    // destructor cannot close it twice.
    file = nullptr;
    if (!writeError.empty() && error)
        *error = writeError;
    return writeError.empty();
}

} // namespace app
