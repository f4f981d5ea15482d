#include "engine/spline/RoadProfile.h"

namespace engine {

RoadProfile RoadProfile::FlatRoad(float width, float kerbHeight, float kerbWidth, float thickness)
{
    const float half = width * 0.5f;
    const float outer = half + kerbWidth;
    RoadProfile p;
    // Clockwise seen from behind: the top, then down the right, across the underside, up the left.
    p.edges = {
        {{-half, 0.0f}, {half, 0.0f}, 0},                // road top
        {{half, 0.0f}, {half, kerbHeight}, 1},           // right kerb, inner face
        {{half, kerbHeight}, {outer, kerbHeight}, 1},    // right kerb, top
        {{outer, kerbHeight}, {outer, -thickness}, 1},   // right side
        {{outer, -thickness}, {-outer, -thickness}, 1},  // underside
        {{-outer, -thickness}, {-outer, kerbHeight}, 1}, // left side
        {{-outer, kerbHeight}, {-half, kerbHeight}, 1},  // left kerb, top
        {{-half, kerbHeight}, {-half, 0.0f}, 1},         // left kerb, inner face
    };
    return p;
}

} // namespace engine
