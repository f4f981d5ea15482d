#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {

/// How a control point's two tangent handles move when one of them is set.
enum class SplinePointType
{
    SmoothMirrored, ///< the other handle mirrors it: same length, opposite side
    Broken,         ///< the handles move independently
    SmoothFree,     ///< the other handle turns to the opposite side but keeps its own length
};

/// One control point of a spline. Every field starts at zero, like a freshly made record: a caller that
/// wants a visible point sets at least `normal` and `size` (or uses At()).
struct SplinePoint
{
    SplinePointType type = SplinePointType::SmoothMirrored;
    glm::vec3 position{0.0f}; ///< world units
    Color color{0, 0, 0, 0};
    glm::vec3 normal{0.0f};   ///< the road's up at this point; need not be unit length
    float size = 0.0f;        ///< scale of the cross-section here (1 = as modelled)
    glm::vec3 tangent{0.0f};  ///< incoming Bezier handle, a position (not an offset)
    glm::vec3 tangent2{0.0f}; ///< outgoing Bezier handle, a position

    /// A point at `position` with normal +y, size 1, white, both handles on the point.
    static SplinePoint At(const glm::vec3& position);

    /// Moves the point and both handles by the same offset, so the handles keep their shape.
    void SetPosition(const glm::vec3& newPosition);
    /// Sets the incoming handle; the outgoing one follows as `type` says.
    void SetTangentPosition(const glm::vec3& handle);
    /// Sets the outgoing handle; the incoming one follows as `type` says.
    void SetTangent2Position(const glm::vec3& handle);

    bool operator==(const SplinePoint&) const = default;
};

} // namespace engine
