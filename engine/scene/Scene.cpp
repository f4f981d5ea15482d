/*
 * Keeps the live object tree, decides when component hooks run and frees what was destroyed. New
 * components pass through AttachComponent into Refresh, which brings the hooks in line with the
 * flags; changes of activity or parent reach it through RefreshTree. While a build block is open,
 * new objects are held and their hooks wait for EndBuild. The frame passes walk one flat component
 * list, with passDepth raised. Destroy only queues: FlushDestroyed, which must run outside a pass,
 * calls the last hooks, expires the life tokens and then releases the memory.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Need.h"

namespace engine {
namespace {
// The hook Scene::CallHook is running now (innermost), for the reports of what a hook went without.
thread_local const char* runningHook = nullptr;

// Hooks nest (an OnCreate inside another hook's Instantiate): the outer name comes back after.
struct RunningHook
{
    const char* outer;
    explicit RunningHook(const char* name) : outer(runningHook) { runningHook = name; }
    // Runs however the hook ends, so a hook left by an exception still gives the outer name back.
    ~RunningHook() { runningHook = outer; }
};

// Counts nested hook passes; memory of components and objects is freed only outside them.
struct PassGuard
{
    // Refers to the scene's own passDepth, so leaving a pass by an exception lowers it too.
    int& depth;
    explicit PassGuard(int& d) : depth(d) { ++depth; }
    ~PassGuard() { --depth; }
};
} // namespace

Scene::Scene(Engine& engine) : engine(engine)
{
}

// Calls neither OnDisable nor OnDestroy: only DestroyNow and FlushDestroyed do that.
Scene::~Scene() = default;

SceneObject& Scene::Create(std::string name, SceneObject* parent)
{
    // Ids only rise and new objects go at the end, so the list stays sorted by id; the binary
    // search in FlushDestroyed depends on it.
    objects.push_back(std::make_unique<SceneObject>(*this, std::move(name), nextObjectId++));
    SceneObject& o = *objects.back();
    if (parent)
    {
        o.transform.parent = &parent->transform;
        parent->transform.children.push_back(&o.transform);
        // Under an inactive parent the new object starts inactive, and Refresh then holds back
        // OnCreate for its components until it becomes active.
        o.activeInHierarchy = parent->activeInHierarchy;
    }
    else
    {
        roots.push_back(&o);
    }
    if (buildDepth > 0)
    {
        o.held = true;
        building.push_back(&o);
    }
    return o;
}

SceneObject& Scene::Instantiate(const Template& tmpl, SceneObject* parent)
{
    ENGINE_ASSERT(static_cast<bool>(tmpl), "Instantiate: empty template");
    // Without the block, OnCreate would run while the template is still adding parts and before
    // the root has its parent.
    BeginBuild();
    SceneObject* root = nullptr;
    try
    {
        root = &tmpl(*this);
        if (parent)
            root->transform.SetParent(&parent->transform, false);
    }
    catch (...)
    {
        // The block must close on failure too, or buildDepth would stay raised and later objects
        // would be held for good. What the template made before it threw stays in the scene and is
        // released like any other build.
        EndBuild();
        throw;
    }
    EndBuild();
    return *root;
}

SceneObject& Scene::Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent)
{
    BeginBuild();
    SceneObject* root = nullptr;
    try
    {
        root = &tmpl(*this);
        if (parent)
            root->transform.SetParent(&parent->transform, false);
        // The pose is set after the parent, so attaching cannot change it again, and before
        // EndBuild, so OnCreate already finds it in place.
        root->transform.SetPosition(position);
        root->transform.SetRotation(rotation);
    }
    catch (...)
    {
        EndBuild();
        throw;
    }
    EndBuild();
    return *root;
}

void Scene::BeginBuild()
{
    ++buildDepth;
}

void Scene::EndBuild()
{
    ENGINE_ASSERT(buildDepth > 0, "EndBuild without BeginBuild");
    // A template that instantiates another one goes from depth 2 to 1 here and returns: the inner
    // tree's hooks wait for the outer block.
    if (--buildDepth > 0)
        return;
    // Taken out first, because the hooks below may open build blocks of their own that fill the
    // list again.
    std::vector<SceneObject*> built = std::move(building);
    building.clear();
    // The tops of the new trees, in creation order; then every tree parents first.
    std::vector<SceneObject*> tops;
    for (SceneObject* o : built)
    {
        const Transform* p = o->transform.parent;
        // An object with a held parent is reached through that parent. With A, its child B and a
        // separate C, the tops are A and C, so B is not walked twice.
        if (!p || !p->owner.held)
            tops.push_back(o);
    }
    // Cleared after the tops are known, since that test reads it, and for the whole batch before
    // the first hook, since Refresh ignores held objects.
    for (SceneObject* o : built)
        o->held = false;
    for (SceneObject* top : tops)
        RefreshTree(*top);
}

void Scene::AttachComponent(SceneObject& object, std::unique_ptr<Component> component)
{
    component->object = &object;
    // Never reused, so it still identifies the component in missingReported after its memory is
    // gone.
    component->order = nextComponentOrder++;
    Component& c = *component;
    // The object takes ownership; the scene's list holds a plain pointer that must be erased
    // before the component is freed.
    object.components.push_back(std::move(component));
    components.push_back(&c);
    Refresh(c);
}

// Compares what the flags ask for with what the component was last told (created, enabledNow) and
// calls the hooks that close the gap. When nothing differs it calls none, so repeating it is
// harmless. A disabled component on an active object gets OnCreate but no OnEnable.
void Scene::Refresh(Component& c)
{
    SceneObject& o = *c.object;
    if (o.held)
        return;
    if (!o.activeInHierarchy)
    {
        if (c.enabledNow)
        {
            // Here and below the flag changes before the hook runs, so a nested Refresh of the
            // same component does not call the hook a second time.
            c.enabledNow = false;
            CallHook(c, "OnDisable", [&] { c.OnDisable(); });
        }
        // Outside the test above, so routines of a component that was already disabled stop as
        // well.
        engine.scheduler.StopRoutines(c);
        return;
    }
    if (!c.created)
    {
        c.created = true;
        CallHook(c, "OnCreate", [&] { c.OnCreate(); });
        // OnCreate may have deactivated its own object; going on would send OnEnable to a
        // component that is not active.
        if (!o.activeInHierarchy)
            return;
    }
    if (c.enabled && !c.enabledNow)
    {
        c.enabledNow = true;
        CallHook(c, "OnEnable", [&] { c.OnEnable(); });
    }
    else if (!c.enabled && c.enabledNow)
    {
        // Unlike the branch for an inactive object, this one does not stop the component's
        // routines.
        c.enabledNow = false;
        CallHook(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Scene::RefreshTree(SceneObject& top)
{
    // Indices, not iterators: hooks may add components and children while we walk.
    for (size_t i = 0; i < top.components.size(); ++i)
        Refresh(*top.components[i]);
    // Inactive children are walked too, since that is how their components get OnDisable.
    for (size_t i = 0; i < top.transform.children.size(); ++i)
        RefreshTree(top.transform.children[i]->owner);
}

// Changes flags only. The callers run RefreshTree afterwards, so the first hook already sees the
// whole subtree up to date.
void Scene::UpdateHierarchyFlags(SceneObject& object)
{
    const Transform* p = object.transform.parent;
    const bool now = object.activeSelf && (!p || p->owner.activeInHierarchy);
    // The children's flags depend on this one and their own activeSelf, so when it is unchanged
    // nothing below can change.
    if (now == object.activeInHierarchy)
        return;
    object.activeInHierarchy = now;
    for (Transform* child : object.transform.children)
        UpdateHierarchyFlags(child->owner);
}

void Scene::SetActive(SceneObject& object, bool active)
{
    if (object.activeSelf == active)
        return;
    object.activeSelf = active;
    const bool before = object.activeInHierarchy;
    UpdateHierarchyFlags(object);
    // Under an inactive parent only activeSelf changes and no hook runs; the new value counts once
    // the parent becomes active.
    if (before != object.activeInHierarchy)
        RefreshTree(object);
}

void Scene::Keep(SceneObject& object)
{
    // Scene changes destroy whole trees from their roots, so keeping a child keeps everything
    // under its root. The kept flag is set on the root alone.
    SceneObject& root = object.transform.Root().owner;
    if (root.kept)
        return;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    keptRoots.push_back(&root);
    root.kept = true;
}

// Afterwards the transform is in no child or root list, so the caller must place it again or
// destroy it.
void Scene::RemoveFromParent(Transform& child)
{
    if (child.parent)
    {
        auto& sib = child.parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), &child), sib.end());
        child.parent = nullptr;
        return;
    }
    SceneObject* o = &child.owner;
    // The flag is not consulted: the root is in one of the two lists, and erasing it from the
    // other does nothing.
    roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
    keptRoots.erase(std::remove(keptRoots.begin(), keptRoots.end(), o), keptRoots.end());
}

void Scene::Reparent(Transform& child, Transform* newParent)
{
    // A root moved to no parent does not stop here; it goes through the steps below and ends up
    // last in its own root list.
    if (child.parent == newParent && newParent)
    {
        child.SetAsLastSibling();
        return;
    }
    // Read before the flag is cleared. A kept root stays kept when it remains a root, but loses
    // that under a new parent; a child taken out of a kept tree becomes an ordinary root of the
    // loaded scene.
    const bool wasKept = child.owner.kept;
    RemoveFromParent(child);
    child.owner.kept = false;
    if (newParent)
    {
        child.parent = newParent;
        newParent->children.push_back(&child);
    }
    else if (wasKept)
    {
        keptRoots.push_back(&child.owner);
        child.owner.kept = true;
    }
    else
    {
        roots.push_back(&child.owner);
    }
    const bool before = child.owner.activeInHierarchy;
    UpdateHierarchyFlags(child.owner);
    // Held objects get their flags now and their hooks from EndBuild.
    if (before != child.owner.activeInHierarchy && !child.owner.held)
        RefreshTree(child.owner);
}

void Scene::Destroy(SceneObject& object)
{
    if (object.destroying)
        return;
    object.destroying = true;
    // The object stays in the tree until the flush, and its enabled components still get their
    // passes.
    destroyQueue.push_back(object.id);
}

void Scene::Destroy(Component& component)
{
    if (component.destroying)
        return;
    // Contacts skip the component from now on, while the passes go on calling it until the flush.
    component.destroying = true;
    destroyComponentQueue.push_back(&component);
}

std::vector<SceneObject*> Scene::RootObjects() const
{
    return roots;
}

std::vector<SceneObject*> Scene::KeptRoots() const
{
    return keptRoots;
}

std::vector<SceneObject*> Scene::AllRoots() const
{
    // A copy, so a caller can walk it while roots are added or removed.
    std::vector<SceneObject*> all = roots;
    all.insert(all.end(), keptRoots.begin(), keptRoots.end());
    return all;
}

namespace {
// Depth first, an object before its children. An inactive object hides its whole subtree, so the
// search turns back there.
template <class Pred> SceneObject* FindFirst(SceneObject& o, const Pred& pred)
{
    if (!o.ActiveInHierarchy())
        return nullptr;
    if (pred(o))
        return &o;
    for (Transform* child : o.transform.Children())
        if (SceneObject* found = FindFirst(child->Object(), pred))
            return found;
    return nullptr;
}

template <class Pred> void FindEvery(SceneObject& o, const Pred& pred, std::vector<SceneObject*>& out)
{
    if (!o.ActiveInHierarchy())
        return;
    if (pred(o))
        out.push_back(&o);
    for (Transform* child : o.transform.Children())
        FindEvery(child->Object(), pred, out);
}
} // namespace

SceneObject* Scene::Find(std::string_view name) const
{
    for (SceneObject* root : AllRoots())
        if (SceneObject* o = FindFirst(*root, [&](const SceneObject& x) { return x.name == name; }))
            return o;
    return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const
{
    for (SceneObject* root : AllRoots())
        if (SceneObject* o = FindFirst(*root, [&](const SceneObject& x) { return x.tag == tag; }))
            return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const
{
    std::vector<SceneObject*> out;
    for (SceneObject* root : AllRoots())
        FindEvery(
            *root, [&](const SceneObject& x) { return x.tag == tag; }, out);
    return out;
}

std::vector<SceneObject*> Scene::AllObjects() const
{
    std::vector<SceneObject*> out;
    out.reserve(objects.size());
    for (const auto& o : objects)
        out.push_back(o.get());
    return out;
}

void Scene::CallHook(Component& c, const char* hookName, const std::function<void()>& hook)
{
    const RunningHook running(hookName);
    // ReportedMissing is itself a std::exception, so its handler has to come first or the same gap
    // would be logged twice.
    try
    {
        hook();
    }
    catch (const ReportedMissing&)
    {
        // Logged once where it was met; the hook ends here, the frame goes on.
    }
    catch (const std::exception& e)
    {
        // A Ref followed without a target arrives here, for example as "OnUpdate on Door:
        // reference not set". Exceptions not derived from std::exception pass through.
        Log::Error("scene", std::string(hookName) + " on " + c.Object().name + ": " + e.what());
    }
}

void Scene::NoteMissing(const Component& asker, std::string_view what)
{
    const std::string hook = runningHook ? runningHook : "outside a hook";
    // The set refuses a key it already holds, which is what limits the log to one line. The hook
    // is part of the key, so the same gap met in OnStart and in OnUpdate is reported once for
    // each.
    if (!missingReported.emplace(asker.order, hook + '\n' + std::string(what)).second)
        return;
    Log::Warning("scene", hook + " on " + asker.Object().name + ": " + std::string(what) + " is missing");
}

void ReportMissing(const Component& asker, std::string_view what)
{
    asker.Object().GetScene().NoteMissing(asker, what);
}

void Scene::Pass(const char* hookName, bool wantStarted, void (Component::*hook)())
{
    // Components added during the pass wait for the next frame; nothing is removed before the flush.
    PassGuard guard(passDepth);
    const size_t n = components.size();
    for (size_t i = 0; i < n; ++i)
    {
        // Fetched by index each time, because a hook that adds a component may move the list's
        // storage.
        Component* c = components[i];
        // Tested just before the call, so a component disabled by an earlier hook of this pass is
        // skipped. One enabled but not yet started waits for CallStart.
        if (!c->enabledNow || (wantStarted && !c->started))
            continue;
        CallHook(*c, hookName, [&] { (c->*hook)(); });
    }
}

void Scene::CallFixedUpdate()
{
    Pass("OnFixedUpdate", true, &Component::OnFixedUpdate);
}

void Scene::CallStart()
{
    // Components made by an OnStart start in the same pass, so they too are ready for this frame's updates.
    PassGuard guard(passDepth);
    // If A's OnStart adds B, round 0 starts A, round 1 starts B and round 2 finds nothing and
    // returns. The limit ends a chain in which each OnStart adds another component; the rest start
    // at the next call.
    for (int round = 0; round < 64; ++round)
    {
        bool any = false;
        const size_t n = components.size();
        for (size_t i = 0; i < n; ++i)
        {
            Component* c = components[i];
            if (!c->enabledNow || c->started)
                continue;
            // Set before the hook, so an OnStart that throws is not tried again and the component
            // goes on to its updates.
            c->started = true;
            any = true;
            CallHook(*c, "OnStart", [&] { c->OnStart(); });
        }
        if (!any)
            return;
    }
}

void Scene::CallUpdate()
{
    Pass("OnUpdate", true, &Component::OnUpdate);
}

void Scene::CallLateUpdate()
{
    Pass("OnLateUpdate", true, &Component::OnLateUpdate);
}

void Scene::SendTriggerEnter(SceneObject& target, Collider& other)
{
    // The size is read again at each step, so a component that a handler adds here can receive
    // this same contact.
    for (size_t i = 0; i < target.components.size(); ++i)
    {
        Component* c = target.components[i].get();
        // A component whose OnCreate has not run must not get contacts, nor one already queued for
        // destruction.
        if (c->created && !c->destroying)
            CallHook(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    }
}

void Scene::SendTriggerExit(SceneObject& target, Collider& other)
{
    for (size_t i = 0; i < target.components.size(); ++i)
    {
        Component* c = target.components[i].get();
        if (c->created && !c->destroying)
            CallHook(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
    }
}

void Scene::SendCollision(SceneObject& target, const Collision& hit)
{
    for (size_t i = 0; i < target.components.size(); ++i)
    {
        Component* c = target.components[i].get();
        if (c->created && !c->destroying)
            CallHook(*c, "OnCollision", [&] { c->OnCollision(hit); });
    }
}

namespace {
// Fixes the list of objects before any hook runs, each parent ahead of its children.
void Preorder(SceneObject& o, std::vector<SceneObject*>& out)
{
    out.push_back(&o);
    for (Transform* child : o.transform.Children())
        Preorder(child->Object(), out);
}
} // namespace

void Scene::DestroyNow(SceneObject& object)
{
    std::vector<SceneObject*> doomed;
    Preorder(object, doomed);
    // Marked up front, so a Destroy on one of these objects from the hooks below queues nothing.
    for (SceneObject* o : doomed)
        o->destroying = true;
    // Disable everything first, parents first, then destroy: no OnDestroy sees a half-enabled tree.
    for (SceneObject* o : doomed)
        for (size_t i = 0; i < o->components.size(); ++i)
        {
            Component& c = *o->components[i];
            if (c.enabledNow)
            {
                c.enabledNow = false;
                CallHook(c, "OnDisable", [&] { c.OnDisable(); });
            }
        }
    for (SceneObject* o : doomed)
        for (size_t i = 0; i < o->components.size(); ++i)
        {
            Component& c = *o->components[i];
            if (c.created)
                CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
            // Listeners and the scheduler still get a complete component; its memory goes only at
            // the end of this method.
            onComponentDestroyed.Invoke(c);
            engine.scheduler.Forget(c);
            // From here each Ref to this component reads as missing, also in the OnDestroy hooks
            // still to come.
            c.life.reset();
        }
    // Objects expire after the last OnDestroy, so those hooks can still follow a Ref to an object
    // of the tree.
    for (SceneObject* o : doomed)
        o->life.reset();

    RemoveFromParent(object.transform);
    // Both conditions count: an object that is merely queued is also marked destroying, but still
    // has its life token and must stay. Components leave the list before the objects do, because
    // the test reads their object.
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const Component* c) { return c->object->destroying && !c->life; }),
                     components.end());
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [](const std::unique_ptr<SceneObject>& o) { return o->destroying && !o->life; }),
        objects.end());
}

void Scene::FlushDestroyed()
{
    ENGINE_ASSERT(passDepth == 0,
                  "FlushDestroyed inside a hook pass: destroy with Destroy(), it waits for the frame's end");
    auto exists = [this](uint64_t id) {
        auto it =
            std::lower_bound(objects.begin(), objects.end(), id,
                             [](const std::unique_ptr<SceneObject>& o, uint64_t v) { return o->id < v; });
        // With a parent 5 and its child 7 both queued, destroying 5 removes 7 as well, and the
        // lookup of 7 then gives nullptr.
        return it != objects.end() && (*it)->id == id ? it->get() : nullptr;
    };
    // OnDestroy may destroy more: keep going until both queues are empty.
    while (!destroyQueue.empty() || !destroyComponentQueue.empty())
    {
        // Worked on as local lists, so requests made by the hooks land in the emptied queues and
        // are taken in the next round.
        std::vector<Component*> comps = std::move(destroyComponentQueue);
        destroyComponentQueue.clear();
        std::vector<uint64_t> ids = std::move(destroyQueue);
        destroyQueue.clear();

        for (Component* c : comps)
        {
            if (c->object->destroying)
                continue; // goes with its object below
            if (c->enabledNow)
            {
                c->enabledNow = false;
                CallHook(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->created)
                CallHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
            onComponentDestroyed.Invoke(*c);
            engine.scheduler.Forget(*c);
            c->life.reset();
            // The plain pointer goes first; erasing the object's own entry below frees the
            // component.
            components.erase(std::remove(components.begin(), components.end(), c), components.end());
            auto& own = c->object->components;
            own.erase(std::remove_if(own.begin(), own.end(),
                                     [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                      own.end());
        }
        // Objects come after the components, because freeing an object first could leave pointers
        // in the component list dangling.
        for (uint64_t id : ids)
            if (SceneObject* o = exists(id))
                DestroyNow(*o);
    }
}

void Scene::DestroyAllButKept()
{
    ENGINE_ASSERT(passDepth == 0,
                  "scene change inside a hook pass: use SceneManager::LoadScene, not LoadNow");
    // A copy, because DestroyNow takes each root out of the list being walked.
    const std::vector<SceneObject*> doomed = roots;
    for (SceneObject* root : doomed)
        DestroyNow(*root);
    // Queued destroys of objects that are gone now are dropped; kept ones still go at the flush.
    destroyComponentQueue.erase(std::remove_if(destroyComponentQueue.begin(), destroyComponentQueue.end(),
                                               [this](Component* c) {
                                                   // Compares addresses only, since the queued
                                                   // component may already be freed. Queued object ids
                                                   // need no such step: the flush looks them up.
                                                   return std::find(components.begin(), components.end(),
                                                                    c) == components.end();
                                               }),
                                destroyComponentQueue.end());
}

} // namespace engine
