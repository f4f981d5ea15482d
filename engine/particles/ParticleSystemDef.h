#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/particles/FloatCurve.h"
#include "engine/particles/Gradient.h"

namespace engine {

class Random;

/// A value picked anew for each particle, uniformly between min and max.
struct FloatRange
{
    float min = 0.0f;
    float max = 0.0f;

    constexpr FloatRange(float value = 0.0f) : min(value), max(value) {} // implicit: a constant
    constexpr FloatRange(float low, float high) : min(low), max(high) {}
    float Pick(Random& random) const;
};

enum class SimulationSpace
{
    Local, ///< particles move with the effect's object (a flame on a car)
    World, ///< particles stay where they were born (sparks of a crash, a trail)
};

enum class EmitterShape
{
    Point,  ///< from the centre, in every direction
    Sphere, ///< from inside a ball of `radius`, outwards
    Cone,   ///< from a disc of `radius` facing +z, spreading up to `angle` degrees from +z at its rim
};

/// Emits `count` particles when the effect's cycle time reaches `time`.
struct ParticleBurst
{
    float time = 0.0f; ///< s into the cycle
    int count = 10;
};

/// The main settings of a particle effect.
struct ParticleMainModule
{
    float duration = 5.0f;           ///< s of one emission cycle
    bool looping = true;             ///< false: emission stops after one cycle
    FloatRange startLifetime = 5.0f; ///< s a particle lives
    FloatRange startSpeed = 5.0f;    ///< units/s along its emission direction
    FloatRange startSize = 1.0f;     ///< world units across the billboard
    Color startColor = Color::White();
    float gravityModifier = 0.0f; ///< × 9.81 units/s² downwards (world -y)
    int maxParticles = 1000;      ///< emission beyond this is dropped
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool playOnAwake = true;      ///< Play() each time the effect is enabled
    bool useUnscaledTime = false; ///< true: runs on real time, through a game pause
};

struct ParticleEmissionModule
{
    bool enabled = true;
    float rateOverTime = 10.0f;        ///< particles per second while emitting
    std::vector<ParticleBurst> bursts; ///< each once per cycle
};

struct ParticleShapeModule
{
    bool enabled = true; ///< false: from the centre, straight along +z
    EmitterShape shape = EmitterShape::Cone;
    float radius = 1.0f; ///< units
    float angle = 25.0f; ///< degrees, Cone only
};

struct ParticleSizeOverLifetimeModule
{
    bool enabled = false;
    FloatCurve size; ///< multiplies the start size over the life 0..1
};

struct ParticleColorOverLifetimeModule
{
    bool enabled = false;
    Gradient color; ///< multiplies the start colour over the life 0..1
};

/// Everything needed to add a particle effect: ParticleSystem(ParticleSystemDef{.main = {...}, ...}).
/// The defaults make a looping cone of 10 white particles a second, as a new effect in an editor would.
struct ParticleSystemDef
{
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleColorOverLifetimeModule colorOverLifetime;
};

} // namespace engine
