#pragma once

#include <vector>

#include "engine/core/System.h"
#include "engine/scene/Ref.h"

namespace engine {

class ParticleSystem;

/// Steps every active and enabled particle effect once per frame, in frame phase 5, in the order they
/// were enabled; the renderer draws the same list.
class ParticleSimulation : public System
{
public:
    void Animate() override;
    void HashState(StateHasher& hash) const override;

    /// Effects active and enabled now, in step order.
    std::vector<ParticleSystem*> Effects() const;

private:
    friend class ParticleSystem;
    void Add(ParticleSystem& effect);
    void Remove(ParticleSystem& effect);

    std::vector<Ref<ParticleSystem>> effects;
};

} // namespace engine
