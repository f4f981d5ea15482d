#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void Time::Advance(double realSeconds)
{
    // A broken clock or a bad value from a back end must not poison the clocks: NaN stays NaN for good.
    if (!(realSeconds >= 0.0))
    {
        if (!warnedFrameTime)
            Log::Warning("time", "frame time " + std::to_string(realSeconds) + " s refused; counted as 0");
        warnedFrameTime = true;
        realSeconds = 0.0;
    }
    if (std::isfinite(timeScale) && timeScale >= 0.0f)
        acceptedTimeScale = timeScale;
    else
    {
        if (!warnedTimeScale)
            Log::Warning("time", "time scale " + std::to_string(timeScale) + " refused; keeping " +
                                     std::to_string(acceptedTimeScale));
        warnedTimeScale = true;
        timeScale = acceptedTimeScale;
    }
    // At most 1/3 s times the largest float: the scaled frame stays finite.
    const double real = std::min(realSeconds, static_cast<double>(maximumDeltaTime));
    unscaledDeltaTime = static_cast<float>(real);
    deltaTime = static_cast<float>(real * timeScale);
    unscaledTime += real;
    time += static_cast<double>(deltaTime);
    ++frameCount;
}

} // namespace engine
