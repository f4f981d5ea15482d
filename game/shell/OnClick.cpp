#include "game/shell/OnClick.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/SA.h"

namespace StandardAssets {

bool OnClick::IsPointerOverUIElement()
{
    const engine::EventSystem* events = engine::EventSystem::current;
    if (!events)
        return false;
    return !events->RaycastAll(engine::Engine::Current().input.PointerPosition()).empty();
}

void OnClick::OnUpdate()
{
    if (SA::Hide::isGame)
        return;
    if (!GetInput().PointerDown())
        return;
    if (IsPointerOverUIElement())
        return;
    SA::StartGame();
}

} // namespace StandardAssets
