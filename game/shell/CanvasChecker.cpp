/*
 * Walks each object tree of the active scene depth first and keeps a reference to the object whose
 * CanvasSetup names a role, one slot per role.
 */
#include "game/shell/CanvasChecker.h"

#include "engine/scene/Engine.h"
#include "game/shell/CanvasSetup.h"

namespace StandardAssets {

void CanvasChecker::CheckObjects()
{
    for (engine::SceneObject* root : GetEngine().scene.RootObjects())
        Visit(*root);
}

void CanvasChecker::Visit(engine::SceneObject& object)
{
    for (engine::Transform* child : object.transform.Children())
        Visit(child->Object());

    const CanvasSetup* setup = object.Get<CanvasSetup>();
    if (!setup)
        return;
    switch (setup->canvasType)
    {
    case CanvasType::Game:
        game = object;
        break;
    case CanvasType::Menu:
        menu = object;
        break;
    case CanvasType::Settings:
        settings = object;
        break;
    case CanvasType::Level:
        level = object;
        break;
    case CanvasType::Coins:
        coins = object;
        break;
    // A canvas left at None fills no slot, and a role found nowhere leaves its reference as it
    // was.
    case CanvasType::None:
        break;
    }
}

} // namespace StandardAssets
