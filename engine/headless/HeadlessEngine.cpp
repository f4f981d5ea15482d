/*
 * Drives an engine frame by frame: gestures queue input in the platform, and the frame run after
 * each step takes it in.
 */
#include "engine/headless/HeadlessEngine.h"

#include "engine/scene/Frame.h"

namespace engine {

HeadlessEngine::HeadlessEngine(EngineDef def) : engine(std::make_unique<Engine>(platform, def))
{
    engine->screen = platform.screen;
}

HeadlessEngine::~HeadlessEngine()
{
    engine.reset();
}

void HeadlessEngine::RunFrames(int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        RunFrame(*engine);
}

bool HeadlessEngine::RunUntil(const std::function<bool()>& done, int64_t maxFrames)
{
    // Tested before each frame and once after the last, so a maxFrames of 0 still tests once.
    for (int64_t i = 0; i < maxFrames; ++i)
    {
        if (done())
            return true;
        RunFrame(*engine);
    }
    return done();
}

void HeadlessEngine::Tap(glm::vec2 pixels)
{
    Press(pixels);
    RunFrames(1);
    Release(pixels);
    RunFrames(1);
}

void HeadlessEngine::Drag(glm::vec2 from, glm::vec2 to, int frames)
{
    Press(from);
    RunFrames(1);
    for (int i = 1; i <= frames; ++i)
    {
        // With 4 frames t is 0.25, 0.5, 0.75, 1; with 0 the loop, and so the division, is skipped.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Move(from + (to - from) * t);
        RunFrames(1);
    }
    Release(to);
    RunFrames(1);
}

} // namespace engine
