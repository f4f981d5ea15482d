#include "engine/ui/RoundedImage.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

glm::vec4 RoundedImage::EffectiveRadii(glm::vec2 size) const
{
    const glm::vec4 r = glm::max(radii, glm::vec4(0.0f));
    const float w = std::max(size.x, 0.0f);
    const float h = std::max(size.y, 0.0f);
    // Each edge holds the two corners at its ends; the tightest edge decides one factor for all, so
    // the shape keeps its proportions (a pill stays a pill).
    float f = 1.0f;
    const auto fit = [&f](float edge, float a, float b) {
        if (a + b > edge)
            f = std::min(f, a + b > 0.0f ? edge / (a + b) : 0.0f);
    };
    fit(w, r.x, r.y); // top: top-left + top-right
    fit(w, r.w, r.z); // bottom
    fit(h, r.x, r.w); // left
    fit(h, r.y, r.z); // right
    return r * f;
}

} // namespace engine
