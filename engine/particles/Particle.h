#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {

/// One live particle. The renderer draws `position`, `size` and `color` as a camera-facing billboard.
struct Particle
{
    glm::vec3 position{0.0f};    ///< world, updated every step
    glm::vec3 simPosition{0.0f}; ///< in the effect's simulation space (local or world)
    glm::vec3 velocity{0.0f};    ///< units/s in the simulation space
    float age = 0.0f;            ///< s since birth
    float lifetime = 1.0f;       ///< s; the particle dies when its age reaches it
    float startSize = 1.0f;
    Color startColor = Color::White();
    float size = 1.0f;            ///< world units, after size over lifetime
    Color color = Color::White(); ///< after colour over lifetime
};

} // namespace engine
