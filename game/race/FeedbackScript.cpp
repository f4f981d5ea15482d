/*
 * Runs one feedback word through four steps: grow, settle, hold and fade. The static StartText
 * calls hand over to the registered instance and do nothing while none is registered. Start resets
 * the state, then OnUpdate moves s from 0 to 3 frame by frame and clears scale once the fade is
 * done. A new word simply replaces the one still showing.
 */
#include "game/race/FeedbackScript.h"

#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventLog.h"
#include "engine/core/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

void FeedbackScript::StartText(const std::string& word, ColorType color, float hold, float fadeSpeed)
{
    if (scr)
        scr->Start(word, color, hold, fadeSpeed);
}

void FeedbackScript::StartText(ColorType color, float hold, float fadeSpeed)
{
    // An empty list has no valid index to draw, so it is caught before Range is asked for one.
    if (!scr || scr->str.empty())
        return;
    const int i = scr->GetEngine().random.Range(0, static_cast<int>(scr->str.size()));
    scr->Start(scr->str[i], color, hold, fadeSpeed);
}

const char* FeedbackScript::Name(ColorType type)
{
    switch (type)
    {
    case ColorType::White:
        return "White";
    case ColorType::Blue:
        return "Blue";
    case ColorType::Red:
        return "Red";
    case ColorType::Orange:
        return "Orange";
    case ColorType::Yellow:
        return "Yellow";
    }
    return "";
}

void FeedbackScript::Start(const std::string& word, ColorType color, float hold, float fadeSpeed)
{
    // A word may arrive in the middle of another one's steps, and a finished fade leaves alpha at
    // 0, so scale, step, alpha and timer all start afresh.
    trScale->localScale = glm::vec3(0.0f);
    scale = true;
    s = 0;
    cg->alpha = 1.0f;
    text->text = word;
    text->color = GetColor(color);
    showTime = hold;
    fadeOutSpeed = fadeSpeed;
    t = 0.0f;
    engine::EventLog::Emit("feedback", {{"text", word}, {"color", Name(color)}});
}

void FeedbackScript::OnUpdate()
{
    using engine::Mathf::MoveTowards;
    const float dt = GetTime().deltaTime;
    if (scale)
    {
        if (s == 0)
        {
            const glm::vec3 target(1.25f);
            trScale->localScale = MoveTowards(trScale->localScale, target, 16.0f * dt);
            // The step ends on exact equality, which relies on MoveTowards landing on the target
            // instead of passing it.
            if (trScale->localScale == target)
                s = 1;
        }
        else if (s == 1)
        {
            const glm::vec3 target(1.0f);
            trScale->localScale = MoveTowards(trScale->localScale, target, 8.0f * dt);
            if (trScale->localScale == target)
                s = 2;
        }
        else if (s == 3)
        {
            // With a fadeOutSpeed of 8, alpha goes from 1 to 0 in 0.125 s.
            cg->alpha = MoveTowards(cg->alpha, 0.0f, fadeOutSpeed * dt);
            if (cg->alpha == 0.0f)
            {
                s = 0;
                scale = false;
            }
        }
    }
    // Checked after the scaling steps, so the hold starts counting in the same frame in which the
    // word settles; the fade begins one frame after the hold ends.
    if (s == 2)
    {
        t += dt;
        if (t >= showTime)
        {
            t = 0.0f;
            s = 3;
        }
    }
}

void FeedbackScript::OnDestroy()
{
    // Another instance may have registered since; only the own registration is withdrawn.
    if (scr == this)
        scr = nullptr;
}

void FeedbackScript::OnEditorChange()
{
    for (MyColors& c : myColors)
        c.name = Name(c.colorType);
}

engine::Color FeedbackScript::GetColor(ColorType type) const
{
    // The first entry with this type wins, and a type absent from the table gives black.
    for (const MyColors& c : myColors)
        if (c.colorType == type)
            return c.color;
    return engine::Color::Black();
}
