#include "game/race/CountdownScript.h"

#include "engine/core/Time.h"
#include "engine/animation/Animator.h"
#include "engine/scene/EventLog.h"
#include "engine/core/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/race/SoundManager.h"

// Set up on creation rather than before the first frame: the countdown sits on the game screen, which
// may first become active long after the racers have hung their go listeners on it.
void CountdownScript::OnCreate()
{
    scr = this;
    anim = Object().Get<engine::Animator>();
    if (GetTransform().ChildCount() > 0)
        txt = GetTransform().GetChild(0).Object().Get<engine::Text>();
    if (txt)
        startColor = txt->color;
    // goEvent is made empty with the component: racers may hang listeners on it from their set-up on.
    RegisterMethod("StartFade", [this] { StartFade(); });
}

void CountdownScript::OnDestroy()
{
    if (scr == this)
        scr = nullptr;
}

void CountdownScript::StartCountdown()
{
    number = 3;
    isCountdown = true;
    SetText(std::to_string(number));
    if (anim)
        anim->Play("bounce");
    fade = false;
    colorNow = startColor;
    txt->color = startColor;
    // The time run up since the last tick is kept: a restart goes on from there.
}

void CountdownScript::OnUpdate()
{
    if (isCountdown)
    {
        time += GetTime().deltaTime;
        if (time >= tickTime)
        {
            if (number < 2)
            {
                SoundManager::PlaySound(SoundManager::SoundType::GO, 1.0f, 1.0f, 0.0f);
                SetText("GO!");
                isCountdown = false;
                goEvent.Invoke();
                goEvent.RemoveAllListeners();
                Invoke("StartFade", tickTime);
            }
            else
            {
                SoundManager::PlaySound(SoundManager::SoundType::Countdown, 1.0f, 1.0f, 0.0f);
                number -= 1;
                SetText(std::to_string(number));
            }
            if (anim)
                anim->Play("bounce", 0, 0.0f);
            time = 0.0f; // a long frame moves one tick, never several
        }
    }
    Fade();
}

void CountdownScript::StartFade()
{
    if (!isCountdown)
        fade = true;
}

void CountdownScript::Fade()
{
    if (!fade)
        return;
    colorNow.a = engine::Mathf::MoveTowards(colorNow.a, 0.0f, fadeSpeed * GetTime().deltaTime);
    txt->color = engine::Color(colorNow.r, colorNow.g, colorNow.b, colorNow.a);
    if (colorNow.a == 0.0f)
        fade = false;
}

bool CountdownScript::CheckTime(float seconds)
{
    time += GetTime().deltaTime;
    return seconds <= time;
}

void CountdownScript::SetText(const std::string& str)
{
    txt->text = str;
    engine::EventLog::Emit("countdown", {{"text", str}});
}
