#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::Advance(double realSeconds)
{
    const double real = std::clamp(realSeconds, 0.0, static_cast<double>(maximumDeltaTime));
    unscaledDeltaTime = static_cast<float>(real);
    deltaTime = static_cast<float>(real * timeScale);
    unscaledTime += real;
    time += static_cast<double>(deltaTime);
    ++frameCount;
}

} // namespace engine
