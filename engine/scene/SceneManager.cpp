/*
 * Replaces the loaded scene with another registered one. LoadScene and LoadSceneAsync only record
 * a request, which ApplyPending later carries out; LoadNow goes straight to Replace. Replace
 * clears out what is not kept and runs the new scene's builder inside one build block.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder)
{
    scenes.insert_or_assign(buildIndex, Entry{std::move(name), std::move(builder)});
}

std::string SceneManager::ActiveName() const
{
    auto it = scenes.find(activeIndex);
    return it == scenes.end() ? std::string() : it->second.name;
}

void SceneManager::LoadScene(int buildIndex)
{
    ENGINE_ASSERT(Has(buildIndex),
                  "LoadScene: no scene registered at build index " + std::to_string(buildIndex));
    // A later request before the end of the frame overwrites this one.
    pendingIndex = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    ENGINE_ASSERT(Has(buildIndex),
                  "LoadSceneAsync: no scene registered at build index " + std::to_string(buildIndex));
    async = std::make_shared<AsyncOperation>();
    async->buildIndex = buildIndex;
    return async;
}

void SceneManager::LoadNow(int buildIndex)
{
    ENGINE_ASSERT(Has(buildIndex),
                  "LoadNow: no scene registered at build index " + std::to_string(buildIndex));
    ENGINE_ASSERT(!engine.scene.InPass(), "LoadNow inside a hook: use SceneManager::LoadScene, not LoadNow");
    // Queued destroys finish first, while the old scene still stands.
    engine.scene.FlushDestroyed();
    Replace(buildIndex);
}

void SceneManager::ApplyPending()
{
    if (async)
    {
        // Loading happens over a few frames; a held-back load rests at exactly 0.9.
        constexpr float step = 0.9f / static_cast<float>(framesToLoad);
        // With framesToLoad at 1 the step is 0.9: the first call reaches 0.9 and the next can
        // activate.
        if (async->progress < 0.9f)
        {
            async->progress += step;
            if (async->progress >= 0.9f - 1e-4f)
                async->progress = 0.9f;
        }
        else if (async->allowSceneActivation)
        {
            std::shared_ptr<AsyncOperation> op = std::move(async);
            // Cleared before Replace, so a load requested by the new scene's hooks is not lost.
            async = nullptr;
            pendingIndex = -1; // the activation replaces the scene; an older request is moot
            Replace(op->buildIndex);
            op->progress = 1.0f;
            op->isDone = true;
            return;
        }
    }
    if (pendingIndex >= 0)
    {
        const int index = pendingIndex;
        pendingIndex = -1;
        Replace(index);
    }
}

void SceneManager::Replace(int buildIndex)
{
    // Systems are told while the old objects still exist.
    for (System* s : engine.Systems())
        s->BeforeSceneChange();
    engine.scene.DestroyAllButKept();
    // Set before the build, so the new scene's hooks already read the new index.
    activeIndex = buildIndex;
    Scene& scene = engine.scene;
    scene.BeginBuild();
    try
    {
        scenes.at(buildIndex).builder(scene);
    }
    catch (...)
    {
        // Closes the block, or later objects would stay held.
        scene.EndBuild();
        throw;
    }
    scene.EndBuild();
    EventLog::Emit("scene_loaded", {{"index", buildIndex}, {"name", scenes.at(buildIndex).name}});
}

} // namespace engine
