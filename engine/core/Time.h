#pragma once

#include <cstdint>

namespace engine {

/// Frame time, scaled and real. One per engine; read it through Engine::time or Component::GetTime().
struct Time
{
    static constexpr float defaultFixedStep = 1.0f / 60.0f; ///< seconds per physics step

    float deltaTime = 0.0f;                  ///< s, scaled; inside fixed steps it reads fixedDeltaTime
    float unscaledDeltaTime = 0.0f;          ///< s, real time of this frame after the clamp
    float timeScale = 1.0f;                  ///< 0 pauses scaled time; real-time waits go on
    double time = 0.0;                       ///< s, scaled time since start
    double unscaledTime = 0.0;               ///< s, real time since start
    float fixedDeltaTime = defaultFixedStep; ///< s per fixed step
    float maximumDeltaTime = 1.0f / 3.0f;    ///< s; longer frames (a stall, a breakpoint) count as this long
    int maximumFixedSteps = 25;              ///< fixed steps in one frame at most; the rest of the debt is
                                             ///< dropped, so a huge time scale cannot stall the frame
    int64_t frameCount = 0;                  ///< frames begun so far
    int64_t fixedStepCount = 0;              ///< fixed steps run so far, counted exactly
    bool inFixedStep = false;                ///< true while fixed-step hooks and physics run

    /// Starts a frame that took `realSeconds`: clamps it and advances both clocks. A frame time that is
    /// not a number or below 0 counts as 0; a time scale that is not a number, below 0 or infinite is
    /// refused (with one warning) and the last good one stays.
    void Advance(double realSeconds);

private:
    float acceptedTimeScale = 1.0f; // the last time scale Advance took
    bool warnedFrameTime = false;
    bool warnedTimeScale = false;
};

} // namespace engine
