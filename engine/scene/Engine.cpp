#include "engine/scene/Engine.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/StateHasher.h"

#include <cstring>
#include <typeinfo>

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine(Platform& platform, EngineDef def) : random(def.seed), platform(platform)
{
    ENGINE_ASSERT(current == nullptr,
                  "Engine: only one engine may exist at a time (an old one not destroyed?)");
    current = this;
}

Engine::~Engine()
{
    // The scene goes first, while the systems its components talk to still exist; like a scene change,
    // so contacts end quietly instead of reporting exits from a world that is going away.
    for (System* s : std::vector<System*>(systemOrder))
        s->BeforeSceneChange();
    scene.FlushDestroyed();
    scene.DestroyAllButKept();
    for (SceneObject* root : scene.KeptRoots())
        scene.Destroy(*root);
    scene.FlushDestroyed();
    systemOrder.clear();
    systemIndex.clear();
    systems.clear();
    current = nullptr;
}

Engine& Engine::Current()
{
    ENGINE_ASSERT(current != nullptr, "Engine::Current(): no Engine constructed?");
    return *current;
}

bool Engine::HasCurrent()
{
    return current != nullptr;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<System> system)
{
    System* s = system.get();
    systems.push_back(std::move(system));
    systemIndex.emplace(type, s);
    systemOrder.push_back(s);
    std::stable_sort(systemOrder.begin(), systemOrder.end(),
                     [](const System* a, const System* b) { return a->Order() < b->Order(); });
}

uint64_t Engine::StateHash() const
{
    StateHasher h;
    h.Add(time.frameCount);
    h.Add(time.fixedStepCount);
    h.Add(random.State());
    h.Add(scenes.ActiveIndex());
    for (SceneObject* o : scene.AllObjects())
    {
        h.Add(o->Id());
        h.Add(o->name);
        h.Add(o->tag);
        h.Add(o->Layer());
        h.Add(o->ActiveSelf());
        h.Add(o->transform.localPosition);
        h.Add(o->transform.localRotation);
        h.Add(o->transform.localScale);
        for (const auto& c : o->Components())
        {
            h.Add(c->Enabled());
            c->HashState(h);
        }
    }
    // By type, not by creation: the window back end makes some systems earlier than the headless one,
    // and a replay of a window run must still hash the same.
    std::vector<const System*> byType(systemOrder.begin(), systemOrder.end());
    std::sort(byType.begin(), byType.end(), [](const System* a, const System* b) {
        return std::strcmp(typeid(*a).name(), typeid(*b).name()) < 0;
    });
    for (const System* s : byType)
        s->HashState(h);
    return h.Value();
}

} // namespace engine
