#pragma once

#include <algorithm>
#include <vector>

namespace engine {

/// The multisampling to draw with when `asked` samples are wanted: the fewest the context offers at or
/// above `asked`, else the most it offers. `offered` lists the counts the driver names for the frame's
/// colour format (empty where it cannot be asked, as in WebGL 2); then any count up to `maxSamples` is
/// taken as offered (the driver may round it up: the count granted is read back). 0: none (asked 0 or 1,
/// or nothing above one sample offered).
inline int ChooseSamples(int asked, const std::vector<int>& offered, int maxSamples)
{
    if (asked <= 1)
        return 0;
    if (offered.empty())
        return maxSamples >= 2 ? std::min(asked, maxSamples) : 0;
    int above = 0, most = 0;
    for (int n : offered)
    {
        if (n >= asked && (above == 0 || n < above))
            above = n;
        most = std::max(most, n);
    }
    if (above != 0)
        return above;
    return most >= 2 ? most : 0;
}

} // namespace engine
