/*
 * Effects enter the list through Add when enabled and leave through Remove when disabled. Stepping
 * and hashing both read it through Effects(), which filters it into a fresh vector of raw
 * pointers.
 */
#include "engine/particles/ParticleSimulation.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/core/StateHasher.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void ParticleSimulation::Animate()
{
    const Time& time = Engine::Current().time;
    for (ParticleSystem* ps : Effects())
        ps->Simulate(ps->main.useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    // Effects() merely skips refs that no longer resolve, so they are dropped here; remove_if
    // keeps the others in step order.
    effects.erase(
        std::remove_if(effects.begin(), effects.end(), [](const Ref<ParticleSystem>& r) { return !r; }),
        effects.end());
}

void ParticleSimulation::HashState(StateHasher& hash) const
{
    for (ParticleSystem* ps : Effects())
        hash.Add(static_cast<int64_t>(ps->ParticleCount()));
}

std::vector<ParticleSystem*> ParticleSimulation::Effects() const
{
    std::vector<ParticleSystem*> out;
    for (const Ref<ParticleSystem>& r : effects)
        if (ParticleSystem* ps = r.Get(); ps && ps->IsActiveAndEnabled())
            out.push_back(ps);
    return out;
}

void ParticleSimulation::Add(ParticleSystem& effect)
{
    // A repeated Add is ignored, so one effect is not stepped twice in a frame.
    if (std::find(effects.begin(), effects.end(), &effect) == effects.end())
        effects.emplace_back(effect);
}

void ParticleSimulation::Remove(ParticleSystem& effect)
{
    effects.erase(std::remove(effects.begin(), effects.end(), &effect), effects.end());
}

} // namespace engine
