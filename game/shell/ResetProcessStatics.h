#pragma once

namespace StandardAssets {

/// Puts every static of the shell that outlives an engine (Values, SA::Hide::isGame, the registries, the
/// loading screen's counters, the start-up guard and throttle, the race tuning) back to its value at
/// process start, so one process can run several engines (tests, tools). The compiled-in Config is left as
/// it is.
void ResetProcessStatics();

} // namespace StandardAssets
