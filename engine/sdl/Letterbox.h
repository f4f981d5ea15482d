#pragma once

namespace engine {

/// A rectangle of drawable pixels, origin at the bottom left (GL's viewport convention).
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;

    bool Contains(float px, float py) const
    {
        return px >= static_cast<float>(x) && px < static_cast<float>(x + width) &&
               py >= static_cast<float>(y) && py < static_cast<float>(y + height);
    }
    bool operator==(const PixelRect&) const = default;
};

/// The largest rectangle of the game's portrait shape (`aspectWidth` : `aspectHeight`) that fits in a
/// drawable of the given size, centred, so a resized window shows the game letterboxed, never stretched.
/// At least one pixel each way.
PixelRect Letterbox(int drawableWidth, int drawableHeight, int aspectWidth = 9, int aspectHeight = 16);

} // namespace engine
