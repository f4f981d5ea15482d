#include "engine/render/WaitingPace.h"

#include <algorithm>

namespace engine {

bool WaitingPace::ShouldDraw(bool waiting, double now) const
{
    if (!waiting || !drawnOnce)
        return true;
    return now - lastBegan >= cost / share;
}

void WaitingPace::Drawn(double began, double cpuSeconds)
{
    cpuSeconds = std::max(0.0, cpuSeconds);
    // Smoothed so one slow frame (a shader compiled, the system busy) does not stall the next ones, and
    // a cheaper picture shows its gain within a few frames.
    cost = drawnOnce ? cost + 0.3 * (cpuSeconds - cost) : cpuSeconds;
    lastBegan = began;
    drawnOnce = true;
}

} // namespace engine
