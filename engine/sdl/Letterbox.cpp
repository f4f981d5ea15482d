#include "engine/sdl/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace engine {

PixelRect Letterbox(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight)
{
    const int64_t w = std::max(1, drawableWidth);
    const int64_t h = std::max(1, drawableHeight);
    const int64_t aw = std::max(1, aspectWidth);
    const int64_t ah = std::max(1, aspectHeight);
    // Whole pixels, rounded to the nearest, in integers so 720 x 1280 stays exactly 720 x 1280.
    PixelRect r;
    if (w * ah <= h * aw) // narrower than the shape: bars above and below
    {
        r.width = static_cast<int>(w);
        r.height = static_cast<int>(std::max<int64_t>(1, (w * ah * 2 + aw) / (aw * 2)));
    }
    else // wider: bars left and right
    {
        r.height = static_cast<int>(h);
        r.width = static_cast<int>(std::max<int64_t>(1, (h * aw * 2 + ah) / (ah * 2)));
    }
    r.x = static_cast<int>((w - r.width) / 2);
    r.y = static_cast<int>((h - r.height) / 2);
    return r;
}

} // namespace engine
