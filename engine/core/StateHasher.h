/*
 * Folds raw bytes into one running 64-bit value, so the order of the Add calls counts as much as
 * what they add. Since bits are hashed rather than values, 0.0f and -0.0f give different results
 * although they compare equal.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// FNV-1a over the exact bits of what it is given: equal state, equal hash.
class StateHasher
{
public:
    void Bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
        {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    void Add(uint64_t v) { Bytes(&v, sizeof v); }
    void Add(int64_t v) { Bytes(&v, sizeof v); }
    // Widened so that an int and an int64_t of equal value feed the same eight bytes.
    void Add(int v) { Add(static_cast<int64_t>(v)); }
    void Add(bool v) { Add(static_cast<int64_t>(v ? 1 : 0)); }
    void Add(float v) { Bytes(&v, sizeof v); }
    void Add(double v) { Bytes(&v, sizeof v); }
    void Add(std::string_view s)
    {
        // The length goes first so that "ab", "c" and "a", "bc" hash differently.
        Add(static_cast<uint64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Add(const char* s) { Add(std::string_view(s)); }
    void Add(const glm::vec2& v) { Bytes(&v, sizeof v); }
    void Add(const glm::vec3& v) { Bytes(&v, sizeof v); }
    void Add(const glm::quat& q) { Bytes(&q, sizeof q); }
    uint64_t Value() const { return value; }

private:
    uint64_t value = 1469598103934665603ull;
};

} // namespace engine
