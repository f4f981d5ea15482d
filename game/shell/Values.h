#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace StandardAssets {

/// Run-time values of the shell: one set per process, kept across scene loads.
struct Values
{
    // Saved in the save file, in this order.
    inline static bool privacyPolicyAccepted = false;
    inline static int32_t currentLevel = 0; // levels won so far
    inline static bool soundOn = true;
    inline static bool hapticOn = true;
    inline static bool firstStart = true; // no level started yet on this installation
    // Not saved.
    inline static bool hapticAvailable = false;       // the device can play haptic pulses
    inline static std::optional<bool> levelCompleted; // empty until a level ends in this scene
    inline static float fillBar = 0.0f;               // fill shown by the level fill bar, 0..1

    /// The level counter runs from 0 to maxLevel. A win at maxLevel is not counted (the counter would
    /// overflow), so the last level that can still be won and saved is maxStartLevel: the top of what
    /// --level and a recording may ask for.
    static constexpr int32_t maxLevel = std::numeric_limits<int32_t>::max();
    static constexpr int32_t maxStartLevel = maxLevel - 1;
};

} // namespace StandardAssets
