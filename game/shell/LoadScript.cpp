/*
 * Loads the game scene in the background and holds back its activation until nothing else is
 * pending. OnCreate schedules StartLoad, whose routine fills asyncLoad; OnUpdate polls that
 * operation each frame. Once it is ready, Load hands the release to the screen fade.
 */
#include "game/shell/LoadScript.h"

#include "engine/scene/Engine.h"
#include "engine/core/Log.h"
#include "game/config/Config.h"
#include "game/shell/EditionSwitch.h"
#include "game/shell/SA.h"

#include <string>

namespace StandardAssets {

namespace {
constexpr int gameScene = 1;
constexpr float heldBackProgress = 0.9f; // where a held-back load waits
} // namespace

void LoadScript::OnCreate()
{
    SetVersion();
    RegisterMethod("StartLoad", [this] { StartLoad(); });
    Invoke("StartLoad", 0.5f);
}

void LoadScript::SetVersion()
{
    EditionSwitch::Show(Config::DesignSettings::version, {quimsel, ardune, tavrol, pelsker},
                        {tavrol, quimsel, ardune, pelsker});
}

void LoadScript::StartLoad()
{
    startLoad = true;
    StartRoutine(LoadRoutine());
    // Relies on StartRoutine running LoadRoutine up to its first wait, since asyncLoad is set
    // there.
    asyncLoad->allowSceneActivation = false;
}

engine::Routine LoadScript::LoadRoutine()
{
    asyncLoad = GetEngine().scenes.LoadSceneAsync(gameScene);
    while (!asyncLoad->isDone)
        co_await engine::NextFrame();
}

void LoadScript::OnUpdate()
{
    if (!startLoad || !asyncLoad)
        return;
    // A raw progress of 0.45 gives 0.5, and the held-back 0.9 gives a full 1.
    loadProgress = asyncLoad->progress / heldBackProgress;
    engine::Log::Debug("LoadScript", "S " + std::to_string(maxOperation));
    if (asyncLoad->progress == heldBackProgress && maxOperation <= 0)
    {
        Load();
        // Stops the polling, so the hand-over is requested once.
        SetEnabled(false);
    }
}

void LoadScript::Load()
{
    // The action may run after a fade, so it shares ownership of the operation and checks that
    // this object still exists.
    std::shared_ptr<engine::AsyncOperation> operation = asyncLoad;
    engine::Ref<LoadScript> self(*this);
    SA::LoadScene(-1, [operation, self] {
        operation->allowSceneActivation = true;
        if (LoadScript* script = self.Get())
            script->startLoad = false;
    });
}

} // namespace StandardAssets
