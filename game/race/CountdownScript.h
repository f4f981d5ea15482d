#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class Animator;
class Text;
} // namespace engine

/// The start countdown "3", "2", "1", "GO!" once the player's drawing is done. At "GO!" its go event
/// fires once (the waiting cars set off) and is emptied; the text fades out shortly after.
class CountdownScript : public engine::Component
{
public:
    static constexpr float tickTime = 0.75f; // s between two numbers
    static constexpr float fadeSpeed = 6.0f; // alpha per second of the fade-out

    inline static CountdownScript* scr = nullptr;
    engine::Event<> goEvent; // fires once at "GO!", then loses its run-time listeners

    /// Starts the countdown at "3", or starts it again if one runs.
    void StartCountdown();

    bool IsCountdown() const { return isCountdown; }
    bool IsFading() const { return fade; }
    int Number() const { return number; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Fade();
    void StartFade();
    bool CheckTime(float seconds);
    void SetText(const std::string& str);

    engine::Ref<engine::Animator> anim;
    engine::Color startColor;
    int number = 0;
    bool isCountdown = false;
    float time = 0.0f; // s since the last tick, scaled
    engine::Ref<engine::Text> txt;
    bool fade = false;
    engine::Color colorNow;
};
