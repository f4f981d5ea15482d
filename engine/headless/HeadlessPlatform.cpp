/*
 * Each input call stores a closure with its own copy of the arguments; PollEvents later plays them
 * into the engine's Input, oldest first, and empties the queue.
 */
#include "engine/headless/HeadlessPlatform.h"

#include "engine/scene/Engine.h"

namespace engine {

void HeadlessPlatform::Press(glm::vec2 pixels)
{
    queued.push_back([pixels](Input& in) { in.PressPointer(pixels); });
}

void HeadlessPlatform::Move(glm::vec2 pixels)
{
    queued.push_back([pixels](Input& in) { in.MovePointer(pixels); });
}

void HeadlessPlatform::Release(glm::vec2 pixels)
{
    queued.push_back([pixels](Input& in) { in.ReleasePointer(pixels); });
}

void HeadlessPlatform::PressKey(Key key)
{
    queued.push_back([key](Input& in) { in.PressKey(key); });
}

void HeadlessPlatform::ReleaseKey(Key key)
{
    queued.push_back([key](Input& in) { in.ReleaseKey(key); });
}

void HeadlessPlatform::TouchBegan(int finger, glm::vec2 pixels)
{
    queued.push_back([finger, pixels](Input& in) { in.TouchBegan(finger, pixels); });
}

void HeadlessPlatform::TouchMoved(int finger, glm::vec2 pixels)
{
    queued.push_back([finger, pixels](Input& in) { in.TouchMoved(finger, pixels); });
}

void HeadlessPlatform::TouchEnded(int finger, glm::vec2 pixels)
{
    queued.push_back([finger, pixels](Input& in) { in.TouchEnded(finger, pixels); });
}

void HeadlessPlatform::PollEvents(Engine& engine)
{
    // Copied at every poll: a change to `screen` waits for the next one, and a value set directly
    // on the engine is overwritten.
    engine.screen = screen;
    // Haptics are stamped with this: at frameCount 4, one played in the coming frame records 5.
    services.frame = engine.time.frameCount + 1; // the frame about to run
    while (!queued.empty())
    {
        queued.front()(engine.input);
        queued.pop_front();
    }
}

} // namespace engine
