#pragma once

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {

/// The spline at one place: where it is, which way it runs, and its frame there.
struct SplineSample
{
    glm::vec3 position{0.0f};            ///< world units
    glm::vec3 forward{0.0f, 0.0f, 1.0f}; ///< unit; the direction of growing percent
    glm::vec3 up{0.0f, 1.0f, 0.0f};      ///< unit, square to forward; from the control points' normals
    float size = 1.0f;                   ///< cross-section scale, from the control points' sizes
    Color color = Color::White();
    double percent = 0.0; ///< 0 at the first control point, 1 at the last

    /// Unit, square to forward and up (x right when forward is +z and up is +y).
    glm::vec3 Right() const { return glm::cross(up, forward); }
    /// A rotation whose +z is forward and whose +y is up.
    glm::quat Rotation() const { return glm::quatLookAtLH(forward, up); }
};

} // namespace engine
