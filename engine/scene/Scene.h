#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Engine;
class Scene;

/// A template: a builder function that creates a fresh object tree and returns its root.
using Template = std::function<SceneObject&(Scene&)>;

/// The objects of the running game: the loaded scene's and the kept ones. It owns every object, runs
/// the hook passes of the frame and applies deferred destruction.
class Scene
{
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine; }

    /// A new active object, last among the roots or last child of `parent`.
    SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    SceneObject& Create(std::string name, SceneObject& parent) { return Create(std::move(name), &parent); }
    /// Runs the template; the tree's OnCreate/OnEnable run once it is whole, parents first.
    /// With a parent, the root keeps its local pose under it.
    SceneObject& Instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr);

    /// Holds back creation hooks until the outermost block ends; scene loads and Instantiate use it.
    void BeginBuild();
    void EndBuild();

    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    /// Roots of the loaded scene in scene order (kept objects not included).
    std::vector<SceneObject*> RootObjects() const;
    /// Roots of the objects kept across loads, in the order they were kept.
    std::vector<SceneObject*> KeptRoots() const;
    /// Every root, the loaded scene's first.
    std::vector<SceneObject*> AllRoots() const;

    SceneObject* Find(std::string_view name) const;       ///< active objects, scene order
    SceneObject* FindWithTag(std::string_view tag) const; ///< active objects, scene order
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (SceneObject* root : AllRoots())
            if (T* t = root->GetInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (SceneObject* root : AllRoots())
            for (T* t : root->GetAllInChildren<T>(includeInactive))
                out.push_back(t);
        return out;
    }
    int ObjectCount() const { return static_cast<int>(objects.size()); }
    /// Every object in creation order (for state hashes and tools).
    std::vector<SceneObject*> AllObjects() const;

    // Hook passes of the frame (engine/scene/Frame.h gives their order).
    void CallFixedUpdate();
    void CallStart();
    void CallUpdate();
    void CallLateUpdate();
    /// Physics delivers contacts through these, to every created component of an active object
    /// (disabled ones too, so a contact can switch a component on).
    void SendTriggerEnter(SceneObject& target, Collider& other);
    void SendTriggerExit(SceneObject& target, Collider& other);
    void SendCollision(SceneObject& target, const Collision& hit);
    /// Destroys what was asked this frame: OnDisable and OnDestroy, children with their parents.
    void FlushDestroyed();
    /// Scene change: destroys every object that is not kept, at once.
    void DestroyAllButKept();

    /// True while a hook pass runs (the frame's start, update, late or fixed pass).
    bool InPass() const { return passDepth > 0; }

    /// Calls a hook and catches what escapes it: logged with hook and object, the frame goes on.
    static void CallHook(Component& c, const char* hookName, const std::function<void()>& hook);

    /// Told about every component right after its OnDestroy, before its memory goes (engine systems
    /// drop their pointers here). Add with onComponentDestroyed.AddListener(fn).
    Event<Component&> onComponentDestroyed;

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;
    friend void ReportMissing(const Component& asker, std::string_view what);

    void NoteMissing(const Component& asker, std::string_view what); // logs once per component, hook, what

    void AttachComponent(SceneObject& object, std::unique_ptr<Component> component);
    void Refresh(Component& c);         // brings the hooks in line with the flags
    void RefreshTree(SceneObject& top); // preorder over the subtree
    void SetActive(SceneObject& object, bool active);
    void UpdateHierarchyFlags(SceneObject& object); // recompute activeInHierarchy below `object`
    void Keep(SceneObject& object);
    void Reparent(Transform& child, Transform* newParent);
    void RemoveFromParent(Transform& child);
    void DestroyNow(SceneObject& object);
    void Pass(const char* hookName, bool wantStarted, void (Component::*hook)());
    std::vector<SceneObject*>& SiblingsOf(Transform& t);

    Engine& engine;
    std::vector<std::unique_ptr<SceneObject>> objects; // creation order
    std::vector<SceneObject*> roots;                   // the loaded scene's roots, in scene order
    std::vector<SceneObject*> keptRoots;
    std::vector<Component*> components; // creation order: the order of every pass
    std::vector<uint64_t> destroyQueue; // object ids: a queued object may go earlier
    std::vector<Component*> destroyComponentQueue;
    std::vector<SceneObject*> building; // created inside the current build block
    int buildDepth = 0;
    int passDepth = 0; // inside a hook pass: nothing may be freed
    uint64_t nextObjectId = 1;
    uint64_t nextComponentOrder = 1;
    std::set<std::pair<uint64_t, std::string>> missingReported; // (component order, hook and what)
};

} // namespace engine
