#pragma once

#include <glm/vec3.hpp>

namespace engine {

/// One point where two colliders touch, seen from the object that receives it.
struct ContactPoint
{
    glm::vec3 point{0.0f};              ///< world position, midway between the two surfaces
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; ///< unit, world; points from the other collider towards this one
    float separation = 0.0f;            ///< m; negative while the shapes overlap
};

} // namespace engine
