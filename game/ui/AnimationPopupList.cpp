#include "game/ui/AnimationPopupList.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "game/config/Config.h"

#include <algorithm>

namespace StandardAssets {

void AnimationPopupList::OnCreate()
{
    RegisterMethod("ActivateElement", [this] { ActivateElement(); });
}

void AnimationPopupList::Init()
{
    // A restart drops the chain still running from an earlier enabling, so groups keep their spacing.
    CancelInvoke("ActivateElement");
    DisableAllChildren();
    currentIndex = 0;
    nextDue = GetTime().time;
    if (Config::AnimationSettings::animationPopupListActive)
        QueueNext();
    else
        ActivateAll();
}

void AnimationPopupList::OnDisable()
{
    // Delayed calls outlive a disabled component; a chain left running would show groups of a list that
    // is switched off.
    CancelInvoke("ActivateElement");
    DisableAllChildren();
}

void AnimationPopupList::DisableAllChildren()
{
    for (const Child& group : parentList.childList)
        for (const engine::Ref<engine::SceneObject>& ref : group.childElement)
            if (engine::SceneObject* obj = ref.Get(); obj && !obj->IsDestroyed())
                obj->SetActive(false);
}

void AnimationPopupList::ActivateAll()
{
    for (const Child& group : parentList.childList)
        Activate(group);
}

void AnimationPopupList::QueueNext()
{
    // Counted from when the previous group was due, not from the frame that showed it, so the groups
    // keep an even pace whatever the frame rate.
    nextDue += Config::AnimationSettings::popupListSpeed;
    Invoke("ActivateElement", static_cast<float>(std::max(0.0, nextDue - GetTime().time)));
}

void AnimationPopupList::ActivateElement()
{
    if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(parentList.childList.size()))
        return; // the chain ends
    const Child& group = parentList.childList[static_cast<size_t>(currentIndex)];
    ++currentIndex;
    Activate(group);
    QueueNext();
}

void AnimationPopupList::Activate(const Child& group)
{
    for (const engine::Ref<engine::SceneObject>& ref : group.childElement)
    {
        engine::SceneObject* obj = ref.Get();
        if (!obj || obj->IsDestroyed())
        {
            engine::Log::Warning("AnimationPopupList", "SA: AnimationPopupList - Null SceneObject");
            continue;
        }
        obj->SetActive(true);
    }
}

} // namespace StandardAssets
