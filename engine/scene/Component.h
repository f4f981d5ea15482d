#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
struct Collision;
class Engine;
class Input;
class SceneObject;
class StateHasher;
class Transform;
struct Time;

/// Base of all behaviour on a scene object. The engine calls these hooks and no others, listed here in
/// lifecycle order; engine/scene/Frame.h gives their place within a frame.
///
/// Rules of the tree: OnCreate and OnEnable run parents before children. A component on an inactive
/// object gets OnCreate when the object first becomes active in the hierarchy, and OnEnable each time
/// both the object and the component turn active. OnStart runs once, before the first OnUpdate, in the
/// start pass of the first frame that finds the component active (a component created during a frame's
/// updates starts in the next frame). Destruction is deferred to the end of the frame: until then the
/// doomed component still gets its hooks. A failure escaping a hook ends that hook only; it is logged
/// with the hook and the object, and the frame goes on. A piece of scene data a hook can do without is
/// asked for through engine::Need, one it cannot do without through engine::Must (engine/scene/Need.h):
/// either way its absence is logged once, with the hook and the object.
class Component
{
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const Time& GetTime() const;
    const Input& GetInput() const;

    bool Enabled() const { return enabled; }
    /// Turns the component on or off; OnEnable/OnDisable follow when the object is active.
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const { return enabledNow; }
    bool IsDestroyed() const; ///< Destroy() asked for it or its object
    const LifeToken& Life() const { return life; }

    /// Calls the method registered under `method` after `seconds` of scaled time.
    void Invoke(std::string_view method, float seconds);
    /// Calls `fn` after `seconds` of scaled time; `name` is what CancelInvoke and IsInvoking see.
    void Invoke(std::string_view name, float seconds, std::function<void()> fn);
    void CancelInvoke(std::string_view name = {});
    bool IsInvoking(std::string_view name = {}) const;
    /// Makes a method callable by name through Invoke(name, seconds).
    void RegisterMethod(std::string_view name, std::function<void()> fn);

    /// Starts a routine: its first step runs at once. It belongs to this component: it ends when the
    /// component is destroyed or its object deactivated. Returns an id for StopRoutine.
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t id);
    void StopAllRoutines();

    /// Adds what this component decides (chosen values, counters) to the scene state hash.
    virtual void HashState(StateHasher& /*hash*/) const {}

    /// The editor-change hook: tools and tests call it after changing a set-up value.
    void EditorChange() { OnEditorChange(); }

protected:
    virtual void OnCreate() {}                            ///< once, when first active in the hierarchy
    virtual void OnEnable() {}                            ///< each time object and component turn active
    virtual void OnStart() {}                             ///< once, before the first OnUpdate
    virtual void OnUpdate() {}                            ///< every frame
    virtual void OnLateUpdate() {}                        ///< every frame, after every OnUpdate
    virtual void OnFixedUpdate() {}                       ///< every fixed step, before the physics step
    virtual void OnTriggerEnter(Collider& /*other*/) {}   ///< after the step that found the overlap
    virtual void OnTriggerExit(Collider& /*other*/) {}    ///< after the step that lost it
    virtual void OnCollision(const Collision& /*hit*/) {} ///< after the step of the first contact
    virtual void OnDisable() {}                           ///< each time it stops being active
    virtual void OnDestroy() {}                           ///< end of the frame Destroy() was called in
    virtual void OnEditorChange() {}                      ///< tools and tests only

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* object = nullptr; // set before OnCreate, never null after
    LifeToken life = std::make_shared<int>(0);
    bool enabled = true;     // the component's own switch
    bool enabledNow = false; // OnEnable ran and OnDisable has not since
    bool created = false;    // OnCreate ran
    bool started = false;    // OnStart ran
    bool destroying = false; // Destroy() asked; gone at the end of the frame
    uint64_t order = 0;      // creation order in the scene: the order of every hook pass
    std::map<std::string, std::function<void()>, std::less<>> methods;
};

} // namespace engine
