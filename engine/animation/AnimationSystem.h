#pragma once

#include <vector>

#include "engine/core/System.h"
#include "engine/scene/Ref.h"

namespace engine {

class Animator;

/// Advances every active and enabled animator once per frame, in frame phase 5, in the order they were
/// enabled. Animators join when enabled and leave when disabled or destroyed.
class AnimationSystem : public System
{
public:
    void Animate() override;
    void HashState(StateHasher& hash) const override;

    int AnimatorCount() const { return static_cast<int>(animators.size()); }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    std::vector<Ref<Animator>> animators;
};

} // namespace engine
