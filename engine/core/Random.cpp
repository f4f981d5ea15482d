/*
 * Expands one 64-bit seed into four state words, then derives each integer, float and vector from
 * Next. The order and number of calls therefore decide what later calls return. The integer Range
 * and the vector methods redraw until a value fits, so one call may use up several raw numbers.
 */
#include "engine/core/Random.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}
} // namespace

void Random::Seed(uint64_t seed)
{
    // The mixing sends different counters to different words, so at most one of the four can be 0.
    // An all-zero state would make Next return 0 forever.
    uint64_t x = seed;
    for (uint64_t& word : s)
        word = SplitMix(x);
}

uint64_t Random::Next()
{
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min)
        return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // With a span of 10, UINT64_MAX % 10 is 5, so limit is a multiple of 10 and the six highest
    // raw values are drawn again.
    uint64_t r = Next();
    while (r >= limit)
        r = Next();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::Value()
{
    // 24 bits over 2^24 - 1 steps, so both ends can come out.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max)
{
    return min + (max - min) * Value();
}

glm::vec3 Random::InsideUnitSphere()
{
    for (;;)
    {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec3 Random::OnUnitSphere()
{
    for (;;)
    {
        const glm::vec3 p = InsideUnitSphere();
        const float len2 = glm::dot(p, p);
        // Points almost at the centre are redrawn, as 0 has no direction to scale up.
        if (len2 > 1e-6f)
            return p / std::sqrt(len2);
    }
}

glm::vec2 Random::InsideUnitCircle()
{
    for (;;)
    {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

} // namespace engine
