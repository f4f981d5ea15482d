#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// The engine's one seeded random source (xoshiro256**). The same seed gives the same numbers on every
/// platform and standard library, because nothing here goes through <random>'s distributions.
class Random
{
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t Next(); ///< 64 raw bits

    /// Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Float in the closed range [min, max].
    float Range(float min, float max);
    /// Float in [0, 1].
    float Value();
    glm::vec3 InsideUnitSphere(); ///< uniform in the ball of radius 1
    glm::vec3 OnUnitSphere();     ///< uniform unit vector
    glm::vec2 InsideUnitCircle(); ///< uniform in the disc of radius 1

    /// For state hashes: two sources with equal State() produce the same numbers.
    uint64_t State() const { return s[0] ^ (s[1] << 1) ^ (s[2] << 2) ^ (s[3] << 3); }

private:
    uint64_t s[4] = {};
};

} // namespace engine
