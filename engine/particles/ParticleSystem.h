#pragma once

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleSystemDef.h"
#include "engine/scene/Component.h"

namespace engine {

class Texture;

/// A particle effect: emits particles by rate and bursts, moves them and lets them die by lifetime, on
/// the CPU, in frame phase 5. The renderer draws Particles() of every active and enabled effect as
/// billboards. Play, Stop and Clear reach the effects on descendant objects too, unless told not to.
class ParticleSystem : public Component
{
public:
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleColorOverLifetimeModule colorOverLifetime;
    std::shared_ptr<Texture> texture; ///< the billboard's image; null: a soft round dot
    bool additive = false;            ///< blended by adding light (flames, glows) instead of over

    ParticleSystem() = default;
    explicit ParticleSystem(const ParticleSystemDef& def);

    /// Starts a new emission cycle; particles still alive stay. Nothing if it is emitting already, so
    /// calling it every frame keeps one cycle going. A non-looping effect that finished plays again.
    void Play(bool withChildren = true);
    /// Ends emission; live particles finish their lives.
    void Stop(bool withChildren = true);
    /// Removes every live particle at once.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, outside the rate and bursts (even when not playing).
    void Emit(int count);

    /// From Play() until Stop(), or until a non-looping effect has ended its cycle and its last particle
    /// died.
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    /// Emitting or with live particles.
    bool IsAlive() const { return emitting || !particles.empty(); }

    const std::vector<Particle>& Particles() const { return particles; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    float CycleTime() const { return cycleTime; } ///< s into the current emission cycle

    /// One step of `seconds`: ages, moves and kills particles, then emits. The ParticleSimulation calls
    /// it each frame for active and enabled effects; tools and tests may call it directly.
    void Simulate(float seconds);

    void HashState(StateHasher& hash) const override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlaySelf();
    void EmitOver(float from, float to); // rate and bursts over a stretch of one cycle
    void Spawn(int count);
    void Refresh(Particle& p) const; // size, colour and world position

    Random random;                   // the effect's own stream, see OnCreate
    std::vector<Particle> particles; // birth order
    float cycleTime = 0.0f;
    float emitCarry = 0.0f; // fraction of a particle owed by the rate
    bool playing = false;
    bool emitting = false;
};

} // namespace engine
