#include "app/InputReplayer.h"

#include "engine/scene/Engine.h"

namespace app {

InputReplayer::InputReplayer(engine::Platform& inner, const std::string& path)
    : PlatformWrapper(inner), file(path, std::ios::binary), reader(file, path)
{
    InputRecord header;
    if (reader.ReadHeader(header))
        ReadAhead();
}

void InputReplayer::ReadAhead()
{
    RecordedFrame frame;
    if (reader.Next(frame) == RecordingReader::Step::Frame)
        pending = std::move(frame);
    else
        pending.reset();
}

void InputReplayer::PollEvents(engine::Engine& engine)
{
    inner.PollEvents(engine); // the window's own events (closing it, resizing) still count
    if (Finished())
        return;
    engine.input.Restore(pending->input);
    engine.screen = pending->screen;
}

double InputReplayer::FrameSeconds()
{
    inner.FrameSeconds(); // keeps the back end's own clock and pacing in step
    if (Finished())
        return 0.0;
    const double seconds = pending->frameSeconds;
    ++played;
    ReadAhead();
    return seconds;
}

} // namespace app
