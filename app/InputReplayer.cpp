#include "app/InputReplayer.h"

#include "engine/core/Engine.h"

namespace app {

void InputReplayer::PollEvents(engine::Engine& engine)
{
    inner.PollEvents(engine); // the window's own events (closing it, resizing) still count
    if (Finished())
        return;
    engine.input.Restore(frames[next].input);
    engine.screen = frames[next].screen;
}

double InputReplayer::FrameSeconds()
{
    inner.FrameSeconds(); // keeps the back end's own clock and pacing in step
    if (Finished())
        return 0.0;
    return frames[next++].frameSeconds;
}

} // namespace app
