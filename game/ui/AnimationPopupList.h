#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}

namespace StandardAssets {

/// Shows groups of elements one after another when enabled (or all at once, as configured), and hides
/// them all when disabled. The delay between groups counts game time.
class AnimationPopupList : public engine::Component
{
public:
    struct Child
    {
        std::vector<engine::Ref<engine::SceneObject>> childElement; // shown together
    };
    struct Parent
    {
        std::vector<Child> childList; // in the order they appear
    };

    Parent parentList;
    int32_t currentIndex = 0; // the next group to show

    /// Hides every group and starts the sequence again from the first.
    void Init();
    void DisableAllChildren();
    void ActivateAll();
    void QueueNext();
    void ActivateElement();

protected:
    void OnCreate() override;
    void OnEnable() override { Init(); }
    void OnDisable() override;

private:
    void Activate(const Child& group);

    double nextDue = 0.0; // s of game time the next group is due
};

} // namespace StandardAssets
