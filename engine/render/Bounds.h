#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// An axis-aligned box: centre and full size.
struct Bounds
{
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 Extents() const { return size * 0.5f; }
    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
    void SetMinMax(const glm::vec3& lo, const glm::vec3& hi)
    {
        center = (lo + hi) * 0.5f;
        size = hi - lo;
    }
    /// Grows the box so it holds `p`.
    void Encapsulate(const glm::vec3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    bool Contains(const glm::vec3& p) const
    {
        const glm::vec3 lo = Min();
        const glm::vec3 hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
};

} // namespace engine
