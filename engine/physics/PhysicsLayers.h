#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// Which of the 32 layers meet in physics: a symmetric 32 x 32 matrix, every pair on by default.
/// A collider's layer is its scene object's Layer(); the matrix and the layers are read at every step.
class PhysicsLayers
{
public:
    static constexpr int count = 32;

    PhysicsLayers();

    /// Stops (ignore true) or allows contacts between layers `a` and `b`, both ways. Asserts on a layer
    /// outside 0..31.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const { return !Collide(a, b); }
    /// True when objects on `a` and `b` touch, trigger and push each other.
    bool Collide(int a, int b) const;
    /// Every pair on again.
    void Reset();

private:
    std::array<uint32_t, count> rows; // bit b of rows[a]: layers a and b meet
};

} // namespace engine
