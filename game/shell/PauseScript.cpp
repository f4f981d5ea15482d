#include "game/shell/PauseScript.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/SceneObject.h"
#include "game/config/Config.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"

namespace StandardAssets {

void PauseScript::ResetStatics()
{
    if (frozen && engine::Engine::HasCurrent())
        Thaw();
    frozen = false;
    heldTimeScale = 1.0f;
    restartPending = false;
}

void PauseScript::OnCreate()
{
    scr = this;
    // A pause left through a reload (restart, menu) ends with the old scene: the new one starts moving.
    if (frozen)
        Thaw();
    const engine::Ref<PauseScript> self(*this);
    focus = GetEngine().applicationPause.AddListener([self](bool away) {
        PauseScript* p = self.Get();
        if (!p)
            return;
        if (away)
            p->Open(); // the held voices stay held when the back end resumes the sound on the return
    });
}

void PauseScript::OnStart()
{
    startFrame = GetTime().frameCount;
}

void PauseScript::OnDestroy()
{
    focus.Disconnect();
    if (scr == this)
        scr = nullptr;
}

void PauseScript::OnUpdate()
{
    // The level ended behind the panel (a developer key): its end panel leads on, nothing stays frozen.
    if (open && !leaving && (!SA::Hide::isGame || Values::levelCompleted.has_value()))
        Resume();

    // A restart asked in the scene before: the menu has opened and the race is built by now (every start
    // hook has run), so the level starts as if the player had tapped the menu.
    if (restartPending && !leaving && GetTime().frameCount > startFrame)
    {
        restartPending = false;
        if (!SA::Hide::isGame && !Values::levelCompleted.has_value())
            SA::StartGame();
    }
}

engine::SceneObject* PauseScript::Panel() const
{
    switch (Config::DesignSettings::version)
    {
    case Version::tavrol:
        return tavrol.Get();
    case Version::quimsel:
        return quimsel.Get();
    case Version::ardune:
        return ardune.Get();
    case Version::pelsker:
        return pelsker.Get();
    }
    return nullptr;
}

void PauseScript::Freeze()
{
    engine::Engine& engine = engine::Engine::Current();
    if (!frozen)
        heldTimeScale = engine.time.timeScale;
    frozen = true;
    engine.time.timeScale = 0.0f;
    // The level's voices stand still; the panel's own clicks still sound.
    engine.GetSystem<engine::AudioSystem>().HoldVoices();
}

void PauseScript::Thaw()
{
    engine::Engine& engine = engine::Engine::Current();
    frozen = false;
    engine.time.timeScale = heldTimeScale > 0.0f ? heldTimeScale : 1.0f;
    engine.GetSystem<engine::AudioSystem>().ReleaseVoices();
}

void PauseScript::Open()
{
    // Only a running level pauses: not the menu, not an end panel, not a level already left.
    if (open || leaving || !SA::Hide::isGame || Values::levelCompleted.has_value())
        return;
    open = true;
    Freeze();
    for (const engine::Ref<engine::SceneObject>* panel : {&tavrol, &quimsel, &ardune, &pelsker})
        if (engine::SceneObject* o = panel->Get())
            o->SetActive(false);
    if (engine::SceneObject* panel = Panel())
        panel->SetActive(true);
    engine::EventLog::Emit("pause", {{"open", true}});
}

void PauseScript::Resume()
{
    if (!open || leaving)
        return;
    open = false;
    if (engine::SceneObject* panel = Panel())
        panel->SetActive(false);
    Thaw();
    engine::EventLog::Emit("pause", {{"open", false}});
}

void PauseScript::Restart()
{
    Leave(true);
}

void PauseScript::Menu()
{
    Leave(false);
}

void PauseScript::Leave(bool restart)
{
    if (!open || leaving)
        return;
    leaving = true;
    restartPending = restart;
    SA::IsGame(false); // the level is given up: the reloaded scene must not take it for a running one
    engine::EventLog::Emit("pause_leave", {{"restart", restart}});
    // The level stays frozen behind the panel while the screen fades (the fade runs on real time); the
    // next scene's pause thaws it.
    SA::LoadScene(-1);
}

} // namespace StandardAssets
