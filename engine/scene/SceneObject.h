#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

/// A node of the scene: name, tag, layer, active flag, transform and components. Made by Scene::Create
/// or a template; gone at the end of the frame of Destroy().
class SceneObject
{
public:
    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    SceneObject(Scene& scene, std::string name, uint64_t id);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    uint64_t Id() const { return id; } ///< creation order, never reused
    Scene& GetScene() const { return scene; }
    const LifeToken& Life() const { return life; }
    bool IsDestroyed() const { return destroying; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    int Layer() const { return layer; } ///< 0..31
    void SetLayer(int newLayer);        ///< physics picks the change up at the next step

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activation cascades to the descendants whose own flag is on; hooks run parents first.
    void SetActive(bool active);

    /// Survives scene loads (moves the object's root to the kept objects).
    void DontDestroyOnLoad();

    template <class T, class... Args> T& Add(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "Add<T> takes a component type");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }

    /// The first component of type T (or derived from it) that is not being destroyed, else nullptr.
    template <class T> T* Get() const
    {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetAll() const
    {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
                out.push_back(t);
        return out;
    }
    /// This object and its descendants, depth first in child order.
    template <class T> T* GetInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy)
            return nullptr;
        if (T* t = Get<T>())
            return t;
        for (Transform* child : transform.Children())
            if (T* t = child->Object().template GetInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetAllInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object, then its ancestors.
    template <class T> T* GetInParent() const
    {
        for (const Transform* t = &transform; t; t = t->Parent())
            if (T* c = t->Object().template Get<T>())
                return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy)
            return;
        for (T* t : GetAll<T>())
            out.push_back(t);
        for (Transform* child : transform.Children())
            child->Object().template CollectInChildren<T>(out, includeInactive);
    }

    Scene& scene;
    uint64_t id;
    LifeToken life = std::make_shared<int>(0);
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroying = false;
    bool kept = false; // survives scene loads (set on roots only)
    bool held = false; // made inside a build block: hooks wait for its end
    std::vector<std::unique_ptr<Component>> components;
};

/// Destroys the object and its descendants at the end of the frame.
void Destroy(SceneObject& object);
/// Removes the component at the end of the frame.
void Destroy(Component& component);

} // namespace engine
