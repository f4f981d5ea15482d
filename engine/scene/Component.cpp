/*
 * Gives a component its way to the engine, through its object and that object's scene, and hands
 * delayed calls and routines to the engine's scheduler with the component as owner. The only thing
 * kept here is the table of named functions that the two-argument Invoke searches. Apart from
 * RegisterMethod and IsDestroyed, the methods follow the object pointer unchecked, so they must
 * wait until it is set.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const
{
    return object->transform;
}

Engine& Component::GetEngine() const
{
    return object->GetScene().GetEngine();
}

const Time& Component::GetTime() const
{
    return GetEngine().time;
}

const Input& Component::GetInput() const
{
    return GetEngine().input;
}

bool Component::IsDestroyed() const
{
    return destroying || (object && object->IsDestroyed());
}

void Component::SetEnabled(bool on)
{
    if (enabled == on)
        return;
    // Stored before Refresh, which is handed only the component and so can learn the new setting
    // only from it.
    enabled = on;
    object->GetScene().Refresh(*this);
}

void Component::Invoke(std::string_view method, float seconds)
{
    auto it = methods.find(method);
    if (it == methods.end())
    {
        Log::Error("scene",
                   "Invoke: no method \"" + std::string(method) + "\" registered on " + object->name);
        return;
    }
    GetEngine().scheduler.Invoke(*this, std::string(method), seconds, it->second);
}

void Component::Invoke(std::string_view name, float seconds, std::function<void()> fn)
{
    GetEngine().scheduler.Invoke(*this, std::string(name), seconds, std::move(fn));
}

void Component::CancelInvoke(std::string_view name)
{
    GetEngine().scheduler.CancelInvoke(*this, name);
}

bool Component::IsInvoking(std::string_view name) const
{
    return GetEngine().scheduler.IsInvoking(*this, name);
}

void Component::RegisterMethod(std::string_view name, std::function<void()> fn)
{
    // Registering a name again replaces the earlier function, where a plain insert would keep it.
    methods.insert_or_assign(std::string(name), std::move(fn));
}

uint64_t Component::StartRoutine(Routine routine)
{
    return GetEngine().scheduler.StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(uint64_t id)
{
    GetEngine().scheduler.StopRoutine(id);
}

void Component::StopAllRoutines()
{
    GetEngine().scheduler.StopRoutines(*this);
}

} // namespace engine
