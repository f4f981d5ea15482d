#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Image.h"

namespace engine {

/// An image with rounded corners, drawn anti-aliased by the renderer.
class RoundedImage : public Image
{
public:
    glm::vec4 radii{0.0f}; ///< reference units: top-left, top-right, bottom-right, bottom-left

    void SetRadius(float radius) { radii = glm::vec4(radius); }
    /// The radii that fit a rectangle of `size` (reference units): negative ones become 0, and when
    /// two corners of one edge need more than the edge, all four shrink by the same factor.
    glm::vec4 EffectiveRadii(glm::vec2 size) const;
};

} // namespace engine
