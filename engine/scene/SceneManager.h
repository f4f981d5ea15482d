#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Engine;
class Scene;

/// A background scene load. The load advances each frame up to 0.9 and stops there while activation is
/// held back; once allowed, the scene replaces the loaded one at the end of that frame, and then
/// progress reads 1 and isDone true.
struct AsyncOperation
{
    float progress = 0.0f; ///< 0 to 1; exactly 0.9 while ready and held back
    bool isDone = false;
    bool allowSceneActivation = true;
    int buildIndex = -1;
};

/// Builds the whole content of a scene.
using SceneBuilder = std::function<void(Scene&)>;

/// Scenes by build index. Only one scene is loaded at a time; kept objects outlive every load.
class SceneManager
{
public:
    static constexpr int framesToLoad = 1; ///< frames a background load takes to reach 0.9 (the scene is built at activation)

    explicit SceneManager(Engine& engine) : engine(engine) {}

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    bool Has(int buildIndex) const { return scenes.count(buildIndex) != 0; }
    int SceneCount() const { return static_cast<int>(scenes.size()); }

    /// Build index of the loaded scene; -1 before the first load.
    int ActiveIndex() const { return activeIndex; }
    std::string ActiveName() const;

    /// Replaces the loaded scene at the end of this frame (frame phase 6).
    void LoadScene(int buildIndex);
    /// Starts a background load; see AsyncOperation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Loads right now, outside any frame (start-up and tests).
    void LoadNow(int buildIndex);

    /// Frame phase 6: advances a background load and applies a pending load or activation.
    void ApplyPending();
    bool LoadPending() const { return pendingIndex >= 0 || async != nullptr; }

private:
    struct Entry
    {
        std::string name;
        SceneBuilder builder;
    };
    void Replace(int buildIndex);

    Engine& engine;
    std::map<int, Entry> scenes;
    int activeIndex = -1;
    int pendingIndex = -1;
    std::shared_ptr<AsyncOperation> async;
};

} // namespace engine
