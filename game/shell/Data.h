#pragma once

#include <cstdint>

namespace StandardAssets {

/// The saved record: the five values of Values that outlive the process, in file order.
struct Data
{
    bool privacyPolicyAccepted = false;
    int32_t currentLevel = 0;
    bool soundOn = false;
    bool hapticOn = false;
    bool firstStart = false;

    bool operator==(const Data&) const = default;
};

} // namespace StandardAssets
