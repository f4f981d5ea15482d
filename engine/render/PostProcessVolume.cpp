#include "engine/render/PostProcessVolume.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

PostProcessVolume* PostProcessVolume::Active()
{
    if (!Engine::HasCurrent())
        return nullptr;
    PostProcessVolume* best = nullptr;
    for (PostProcessVolume* v : Engine::Current().scene.FindObjectsOfType<PostProcessVolume>())
        if (v->Enabled() && !v->IsDestroyed() && (!best || v->priority > best->priority))
            best = v;
    return best;
}

} // namespace engine
