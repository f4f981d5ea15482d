#pragma once

namespace StandardAssets {

/// Six numbers that travel together. As a shape: corner radii in interface units, `a` for a button's
/// background layer, `b` its back layer, `c` its front layer, `d` its icon plate. As a button's size
/// record: `a` background width, `b` back width, `c` front width, `d` icon plate x, `e` gloss half-width.
struct DataBlock
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    float e = 0.0f;
    float f = 0.0f;
};

} // namespace StandardAssets
