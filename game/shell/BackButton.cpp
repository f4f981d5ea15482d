#include "game/shell/BackButton.h"

#include "engine/core/AppServices.h"
#include "engine/scene/Engine.h"
#include "engine/core/Input.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/PauseScript.h"
#include "game/shell/SA.h"
#include "game/shell/StaticObjects.h"

namespace StandardAssets {

namespace {
bool Showing(const engine::Ref<engine::SceneObject>& screen)
{
    const engine::SceneObject* o = screen.Get();
    return o && o->ActiveInHierarchy();
}
} // namespace

void BackButton::OnUpdate()
{
    if (!GetInput().KeyDown(engine::Key::Escape) || asking)
        return;
    if (PauseScript* pause = PauseScript::scr)
    {
        // During a level the key pauses it, and on the pause panel it plays on.
        if (pause->IsOpen())
        {
            pause->Resume();
            return;
        }
        if (SA::Hide::isGame)
        {
            pause->Open();
            return;
        }
    }
    if (SA::Hide::isGame)
        return;
    const CanvasChecker* screens = CanvasChecker::scr;
    if (!screens)
        return;
    if (Showing(screens->settings))
    {
        if (StaticObjects::scr)
            StaticObjects::scr->OpenMenu();
    }
    else if (Showing(screens->menu))
        AskToQuit();
}

void BackButton::AskToQuit()
{
    asking = true;
    // The answer comes at the start of a later frame; by then this scene may have been reloaded.
    const engine::Ref<BackButton> self = *this;
    engine::AlertDef alert;
    alert.title = quitTitle;
    alert.message = quitMessage;
    alert.positiveLabel = quitLabel;
    alert.neutralLabel = stayLabel;
    alert.onPositive = [] {
        SA::Hide::Save();
        engine::Engine::Current().RequestQuit();
    };
    alert.onNeutral = [self] {
        if (BackButton* b = self.Get())
            b->asking = false;
    };
    GetEngine().App().ShowAlert(std::move(alert));
}

} // namespace StandardAssets
