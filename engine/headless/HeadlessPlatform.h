#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/headless/HeadlessServices.h"

namespace engine {

/// The headless back end: a fixed frame time, scripted input, recording services, no rendering.
class HeadlessPlatform : public Platform
{
public:
    double frameSeconds = 1.0 / 60.0; ///< length of every frame
    HeadlessServices services;
    Screen screen; ///< reported to the engine each frame

    /// Input for the next frame. Several calls before one frame all arrive in that frame, in order.
    void Press(glm::vec2 pixels);
    void Move(glm::vec2 pixels);
    void Release(glm::vec2 pixels);
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void TouchBegan(int finger, glm::vec2 pixels);
    void TouchMoved(int finger, glm::vec2 pixels);
    void TouchEnded(int finger, glm::vec2 pixels);

    void PollEvents(Engine& engine) override;
    double FrameSeconds() override { return frameSeconds; }
    AppServices& Services() override { return services; }

private:
    std::deque<std::function<void(Input&)>> queued;
};

} // namespace engine
