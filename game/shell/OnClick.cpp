#include "game/shell/OnClick.h"

#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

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
    // A level has ended in this scene: its panel leads on. A press in the very frame of the end, before
    // the panel covers the screen, would start the level again and leave it running through the reload,
    // where no tap could start the next one.
    if (Values::levelCompleted.has_value())
        return;
    if (!GetInput().PointerDown())
        return;
    if (IsPointerOverUIElement())
        return;
    SA::StartGame();
}

} // namespace StandardAssets
