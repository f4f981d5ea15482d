/*
 * Keeps the list of registered animators and hands each active one its frame delta, scaled or
 * unscaled by its own update mode.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/core/StateHasher.h"

namespace engine {

void AnimationSystem::Animate()
{
    const Time& time = Engine::Current().time;
    // A copy: an animator's end event may enable or disable others; they count from the next frame.
    const std::vector<Ref<Animator>> now = animators;
    for (const Ref<Animator>& ref : now)
    {
        Animator* a = ref.Get();
        // Asked at its turn, so an animator that an earlier one's event disabled is skipped
        // although the copy still lists it.
        if (!a || !a->IsActiveAndEnabled())
            continue;
        a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime
                                                                    : time.deltaTime);
    }
    // Dead references go from the live list, after the loop, so animators added meanwhile stay.
    animators.erase(
        std::remove_if(animators.begin(), animators.end(), [](const Ref<Animator>& r) { return !r; }),
        animators.end());
}

void AnimationSystem::HashState(StateHasher& hash) const
{
    hash.Add(static_cast<int64_t>(animators.size()));
}

void AnimationSystem::Add(Animator& animator)
{
    // Registering twice would advance it twice a frame.
    if (std::find(animators.begin(), animators.end(), &animator) == animators.end())
        animators.emplace_back(animator);
}

void AnimationSystem::Remove(Animator& animator)
{
    animators.erase(std::remove(animators.begin(), animators.end(), &animator), animators.end());
}

} // namespace engine
