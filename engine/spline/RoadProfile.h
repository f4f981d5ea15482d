#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

/// The cross-section a road mesh sweeps along its spline: edges in the plane square to the road (x to the
/// right of travel, y up; world units at point size 1), each drawn with material slot 0 or 1. An edge's
/// face looks to the left of its direction (from -> to), so a closed outline runs clockwise.
struct RoadProfile
{
    struct Edge
    {
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        int slot = 0; ///< material slot (sub-mesh) 0 or 1
        bool operator==(const Edge&) const = default;
    };
    std::vector<Edge> edges;

    /// A road slab: a flat top of `width` (slot 0) with kerbs on both sides and a flat underside (slot 1).
    /// Top at y = 0; all in world units. A negative `kerbHeight` sets the kerbs that far below the top
    /// (a step down, facing outwards): then a road laid across another hides the other's kerbs under it.
    static RoadProfile FlatRoad(float width = 2.0f, float kerbHeight = 0.08f, float kerbWidth = 0.12f,
                                float thickness = 0.2f);

    bool operator==(const RoadProfile&) const = default;
};

} // namespace engine
