#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/scene/Engine.h"
#include "engine/core/StateHasher.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
constexpr float gravity = 9.81f;      // units/s², the same pull the physics uses
constexpr float shortestLife = 1e-4f; // s: a zero lifetime would divide by zero in the curves

Color Multiply(const Color& a, const Color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

ParticleSystem::ParticleSystem(const ParticleSystemDef& def)
    : main(def.main), emission(def.emission), shape(def.shape), sizeOverLifetime(def.sizeOverLifetime),
      colorOverLifetime(def.colorOverLifetime)
{
}

void ParticleSystem::OnCreate()
{
    // Its own stream, seeded from the run's seed and the object: effects never take numbers from the
    // game's random source, so adding an effect cannot change a race, and the same run looks the same.
    random.Seed(GetEngine().random.State() ^ (Object().Id() * 0x9E3779B97F4A7C15ull));
}

void ParticleSystem::OnEnable()
{
    GetEngine().GetSystem<ParticleSimulation>().Add(*this);
    if (main.playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable()
{
    if (ParticleSimulation* sim = GetEngine().FindSystem<ParticleSimulation>())
        sim->Remove(*this);
    particles.clear(); // a hidden effect leaves nothing hanging in the air
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren)
{
    if (!withChildren)
        return {this};
    return Object().GetAllInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren)
{
    for (ParticleSystem* ps : Targets(withChildren))
        ps->PlaySelf();
}

void ParticleSystem::PlaySelf()
{
    if (emitting)
        return;
    playing = true;
    emitting = true;
    cycleTime = 0.0f;
    emitCarry = 0.0f;
}

void ParticleSystem::Stop(bool withChildren)
{
    for (ParticleSystem* ps : Targets(withChildren))
    {
        ps->playing = false;
        ps->emitting = false;
    }
}

void ParticleSystem::Clear(bool withChildren)
{
    for (ParticleSystem* ps : Targets(withChildren))
        ps->particles.clear();
}

void ParticleSystem::Emit(int count)
{
    const size_t first = particles.size();
    Spawn(count);
    for (size_t i = first; i < particles.size(); ++i)
        Refresh(particles[i]);
}

void ParticleSystem::Simulate(float seconds)
{
    const float dt = std::max(0.0f, seconds);
    const Transform& tr = GetTransform();

    // 1. The living age, fall and move; those at the end of their lives go.
    glm::vec3 pull(0.0f, -gravity * main.gravityModifier, 0.0f);
    if (main.simulationSpace == SimulationSpace::Local)
        pull = tr.InverseTransformDirection(pull);
    for (Particle& p : particles)
    {
        p.age += dt;
        p.velocity += pull * dt;
        p.simPosition += p.velocity * dt;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.age >= p.lifetime; }),
                    particles.end());

    // 2. Emission over this step, cycle by cycle. Each pass either uses up the rest of the step or reaches
    //    the end of a cycle, so the loop ends even when a step is below float resolution at `t`; the cap
    //    only guards against a broken duration.
    float t = cycleTime;
    float left = dt;
    for (int pass = 0; emitting && left > 0.0f && pass < 64; ++pass)
    {
        const float room = main.duration - t;
        if (!(room > 0.0f))
        {
            // At (or past) the end of a cycle: a new one, or the end of emission.
            if (!main.looping)
                emitting = false;
            if (!main.looping || !(main.duration > 0.0f))
                break;
            t = 0.0f;
            continue;
        }
        const float step = std::min(left, room);
        EmitOver(t, step >= room ? main.duration : t + step);
        left -= step;
        if (step >= room)
        {
            t = main.duration;
            if (!main.looping)
                emitting = false;
            else
                t = 0.0f;
        }
        else
            t += step;
    }
    cycleTime = t;
    if (playing && !emitting && particles.empty())
        playing = false; // a one-cycle effect is over once its last particle died

    for (Particle& p : particles)
        Refresh(p);
}

void ParticleSystem::EmitOver(float from, float to)
{
    if (!emission.enabled)
        return;
    for (const ParticleBurst& b : emission.bursts)
        if (b.time >= from && b.time < to)
            Spawn(b.count);
    emitCarry += emission.rateOverTime * (to - from);
    const float whole = std::floor(emitCarry);
    emitCarry -= whole;
    Spawn(static_cast<int>(whole));
}

void ParticleSystem::Spawn(int count)
{
    const int room = std::max(0, main.maxParticles - ParticleCount());
    count = std::min(count, room);
    const Transform& tr = GetTransform();
    for (int i = 0; i < count; ++i)
    {
        glm::vec3 pos(0.0f);
        glm::vec3 dir(0.0f, 0.0f, 1.0f);
        if (shape.enabled)
            switch (shape.shape)
            {
            case EmitterShape::Point:
                dir = random.OnUnitSphere();
                break;
            case EmitterShape::Sphere:
            {
                const glm::vec3 u = random.InsideUnitSphere();
                pos = u * shape.radius;
                dir = glm::length(u) > 1e-6f ? glm::normalize(u) : random.OnUnitSphere();
                break;
            }
            case EmitterShape::Cone:
            {
                // The same point on the unit disc gives the start and the spread: the rim spreads most.
                const glm::vec2 c = random.InsideUnitCircle();
                const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
                pos = glm::vec3(c.x * shape.radius, c.y * shape.radius, 0.0f);
                dir = glm::normalize(glm::vec3(c.x * spread, c.y * spread, 1.0f));
                break;
            }
            }
        Particle p;
        p.lifetime = std::max(shortestLife, main.startLifetime.Pick(random));
        const float speed = main.startSpeed.Pick(random);
        p.startSize = main.startSize.Pick(random);
        p.startColor = main.startColor;
        if (main.simulationSpace == SimulationSpace::World)
        {
            p.simPosition = tr.TransformPoint(pos);
            p.velocity = tr.TransformDirection(dir) * speed;
        }
        else
        {
            p.simPosition = pos;
            p.velocity = dir * speed;
        }
        particles.push_back(p);
    }
}

void ParticleSystem::Refresh(Particle& p) const
{
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(life) : 1.0f);
    p.color = colorOverLifetime.enabled ? Multiply(p.startColor, colorOverLifetime.color.Evaluate(life))
                                        : p.startColor;
    p.position = main.simulationSpace == SimulationSpace::World
                     ? p.simPosition
                     : GetTransform().TransformPoint(p.simPosition);
}

void ParticleSystem::HashState(StateHasher& hash) const
{
    hash.Add(playing);
    hash.Add(emitting);
    hash.Add(cycleTime);
    hash.Add(static_cast<int64_t>(particles.size()));
    for (const Particle& p : particles)
        hash.Add(p.simPosition);
}

} // namespace engine
