/*
 * Combines the group settings that apply to an object by climbing from it to the scene's top. The
 * three queries share that walk and differ only in what they accumulate.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Walks the enabled groups from `object` upwards until one ignores its parents.
template <class Visit> void ForEachGroup(const SceneObject& object, Visit visit)
{
    for (const Transform* t = &object.transform; t; t = t->Parent())
    {
        bool stop = false;
        // All enabled groups on one object are visited even if one ignores its parents; the stop
        // takes effect between objects.
        for (const CanvasGroup* g : t->Object().GetAll<CanvasGroup>())
        {
            if (!g->Enabled())
                continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop)
            return;
    }
}

} // namespace

float CanvasGroup::AlphaOf(const SceneObject& object)
{
    // Starts at the neutral value: alpha 0.5 inside 0.5 gives 0.25.
    float a = 1.0f;
    ForEachGroup(object, [&a](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object)
{
    bool on = true;
    ForEachGroup(object, [&on](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

bool CanvasGroup::IsInteractable(const SceneObject& object)
{
    bool on = true;
    ForEachGroup(object, [&on](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

} // namespace engine
