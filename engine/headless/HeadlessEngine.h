#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "engine/headless/HeadlessPlatform.h"

namespace engine {

/// A headless platform and an engine on it, for tests and --headless runs: fixed 1/60 s frames.
class HeadlessEngine
{
public:
    explicit HeadlessEngine(EngineDef def = {});
    ~HeadlessEngine();

    Engine& GetEngine() { return *engine; }
    Scene& ActiveScene() { return engine->scene; }
    HeadlessPlatform& GetPlatform() { return platform; }
    HeadlessServices& Services() { return platform.services; }

    void RunFrames(int64_t count);
    /// Runs frames until `done` returns true or `maxFrames` ran; returns whether it became true.
    bool RunUntil(const std::function<bool()>& done, int64_t maxFrames);
    /// Loads a scene at once (outside a frame).
    void LoadScene(int buildIndex) { engine->scenes.LoadNow(buildIndex); }

    // Scripted pointer: each call lands in the next frame.
    void Press(glm::vec2 pixels) { platform.Press(pixels); }
    void Move(glm::vec2 pixels) { platform.Move(pixels); }
    void Release(glm::vec2 pixels) { platform.Release(pixels); }
    /// Press, run one frame, release, run one frame.
    void Tap(glm::vec2 pixels);
    /// Press at `from`, move to `to` in `frames` equal steps (one frame each), release there.
    void Drag(glm::vec2 from, glm::vec2 to, int frames);

    uint64_t StateHash() const { return engine->StateHash(); }

    /// Every log line written while this engine lived.
    const std::vector<LogRecord>& LogLines() const { return logLines.Records(); }

private:
    LogCapture logLines;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
};

} // namespace engine
