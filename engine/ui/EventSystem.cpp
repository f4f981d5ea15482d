#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/core/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

namespace {

template <class Handler> bool HasHandler(const SceneObject& object)
{
    for (const auto& c : object.Components())
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyed())
            return true;
    return false;
}

// The object itself or its nearest ancestor with an active handler of the kind.
template <class Handler> SceneObject* NearestHandler(SceneObject* object)
{
    for (Transform* t = object ? &object->transform : nullptr; t; t = t->Parent())
        if (HasHandler<Handler>(t->Object()))
            return &t->Object();
    return nullptr;
}

// Calls `send` on every active handler of the kind on `object`; a handler that throws is logged by
// the scene and the others still hear about it.
template <class Handler, class Send> void Execute(SceneObject& object, const char* hookName, Send send)
{
    std::vector<Component*> targets; // copied: a handler may add components
    for (const auto& c : object.Components())
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyed())
            targets.push_back(c.get());
    const LifeToken& life = object.Life();
    std::weak_ptr<int> alive = life;
    for (Component* c : targets)
    {
        if (alive.expired())
            return;
        Scene::CallHook(*c, hookName, [&] { send(*dynamic_cast<Handler*>(c)); });
    }
}

} // namespace

EventSystem::~EventSystem()
{
    // Scenes torn down with their engine skip OnDisable; never leave `current` dangling.
    enabledSystems.erase(std::remove(enabledSystems.begin(), enabledSystems.end(), this),
                         enabledSystems.end());
    if (current == this)
        current = enabledSystems.empty() ? nullptr : enabledSystems.back();
}

void EventSystem::OnEnable()
{
    enabledSystems.erase(std::remove(enabledSystems.begin(), enabledSystems.end(), this),
                         enabledSystems.end());
    enabledSystems.push_back(this);
    current = this;
}

void EventSystem::OnDisable()
{
    enabledSystems.erase(std::remove(enabledSystems.begin(), enabledSystems.end(), this),
                         enabledSystems.end());
    if (current == this)
        current = enabledSystems.empty() ? nullptr : enabledSystems.back();
    // A press that never sees its release must not click later.
    pressed = false;
    press = {};
    clickTarget.Reset();
}

std::vector<UIRaycastResult> EventSystem::RaycastAll(glm::vec2 screenPixels) const
{
    return RaycastUI(Object().GetScene(), screenPixels);
}

bool EventSystem::IsPointerOverGameObject() const
{
    return !RaycastAll(GetInput().PointerPosition()).empty();
}

void EventSystem::OnUpdate()
{
    if (current != this)
        return;
    const Input& input = GetInput();
    if (input.PointerDown())
        HandlePress(input.PointerPosition());
    if (input.PointerUp())
        HandleRelease(input.PointerPosition());
}

void EventSystem::HandlePress(glm::vec2 position)
{
    const std::vector<UIRaycastResult> hits = RaycastAll(position);
    SceneObject* hit = hits.empty() ? nullptr : hits.front().object;
    press = {};
    press.position = position;
    press.pressPosition = position;
    press.hitObject = hit;
    press.eligibleForClick = true;
    SceneObject* target = NearestHandler<IPointerDownHandler>(hit);
    SceneObject* click = NearestHandler<IPointerClickHandler>(hit);
    // Without a down handler the press still belongs to the click handler, so it hears the release.
    press.pressObject = target ? target : click;
    clickTarget = click;
    pressed = true;
    if (target)
    {
        const PointerEventData data = press;
        Execute<IPointerDownHandler>(*target, "OnPointerDown",
                                     [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

void EventSystem::HandleRelease(glm::vec2 position)
{
    if (!pressed)
        return;
    pressed = false;
    const std::vector<UIRaycastResult> hits = RaycastAll(position);
    SceneObject* hit = hits.empty() ? nullptr : hits.front().object;
    PointerEventData data = press;
    data.position = position;
    data.hitObject = hit;
    SceneObject* clickNow = NearestHandler<IPointerClickHandler>(hit);
    data.eligibleForClick = clickNow && clickTarget.Get() == clickNow;
    const Ref<SceneObject> clickRef = clickTarget;
    press = {};
    clickTarget.Reset();

    if (SceneObject* pressedObject = data.pressObject.Get())
        Execute<IPointerUpHandler>(*pressedObject, "OnPointerUp",
                                   [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The up handler may have destroyed or moved things: look again before clicking.
    if (data.eligibleForClick)
        if (SceneObject* clicked = clickRef.Get();
            clicked && !clicked->IsDestroyed() && clicked->ActiveInHierarchy())
            Execute<IPointerClickHandler>(*clicked, "OnPointerClick",
                                          [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

} // namespace engine
