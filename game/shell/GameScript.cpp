/*
 * Switches the game scene between play and end panel: StartGame puts the configured edition's
 * panels in use, and End waits before showing the win or lose panel. The result arrives through
 * Values::levelCompleted, which SA::End sets before it calls End. Option reloads the scene, and
 * OnDestroy then clears the result for the next level.
 */
#include "game/shell/GameScript.h"

#include "engine/scene/SceneObject.h"
#include "game/shell/CanvasChecker.h"
#include "game/config/Config.h"
#include "game/shell/SA.h"
#include "game/shell/StaticObjects.h"
#include "game/shell/Values.h"

namespace StandardAssets {

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& object, bool on)
{
    if (engine::SceneObject* o = object.Get())
        o->SetActive(on);
}
} // namespace

void GameScript::StartGame()
{
    if (StaticObjects::scr)
        StaticObjects::scr->OpenGame();

    switch (Config::DesignSettings::version)
    {
    case StandardAssets::Version::tavrol:
        currentVersion = tavrol;
        break;
    case StandardAssets::Version::quimsel:
        currentVersion = quimsel;
        break;
    case StandardAssets::Version::ardune:
        currentVersion = ardune;
        break;
    case StandardAssets::Version::pelsker:
        currentVersion = pelsker;
        break;
    }

    // All four go off before the chosen one goes on, because currentVersion is a copy of one of
    // them.
    SetActive(tavrol.version, false);
    SetActive(pelsker.version, false);
    SetActive(ardune.version, false);
    SetActive(quimsel.version, false);
    SetActive(currentVersion.version, true);
}

void GameScript::End(float delay)
{
    StartRoutine(EndRoutine(delay));
}

engine::Routine GameScript::EndRoutine(float delay)
{
    co_await engine::WaitForSecondsRealtime(delay);
    // Without a result neither panel shows and onPanel stays silent, but the level is still hidden
    // below.
    if (Values::levelCompleted.has_value())
    {
        if (*Values::levelCompleted)
        {
            SA::AddLevel(); // counted and saved before the panel shows
            SetActive(currentVersion.winPanel, true);
        }
        else
            SetActive(currentVersion.losePanel, true);
        onPanel.Invoke(*Values::levelCompleted);
    }
    if (CanvasChecker::scr)
        SetActive(CanvasChecker::scr->level, false);
}

void GameScript::Option()
{
    SA::LoadScene(-1);
}

void GameScript::OnDestroy()
{
    // These statics outlive the scene; a result left behind would make OnClick ignore taps after
    // the reload.
    Values::levelCompleted.reset();
    Values::fillBar = 0.0f;
    if (scr == this)
        scr = nullptr;
}

} // namespace StandardAssets
