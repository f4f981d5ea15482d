#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Text;
class Transform;
} // namespace engine

/// The floating feedback word ("SPEED!", "OH NO!", a praise): pops up, holds, fades out. Everyone reaches
/// it through the two static StartText operations.
class FeedbackScript : public engine::Component
{
public:
    enum class ColorType : int32_t
    {
        White,
        Blue,
        Red,
        Orange,
        Yellow,
    };

    /// One entry of the colour table.
    struct MyColors
    {
        std::string name; // kept equal to the name of `colorType`
        ColorType colorType = ColorType::White;
        engine::Color color;
    };

    engine::Ref<engine::Transform> trScale; // scaled for the pop-up
    engine::Ref<engine::Text> text;
    engine::Ref<engine::CanvasGroup> cg; // its alpha fades the text out
    std::vector<engine::Color> colors;   // held for the scene data
    std::vector<std::string> str = {"AMAZING!", "WONDERFUL!", "AWESOME!", "GOOD!",      "FANTASTIC!", "NICE!",
                                    "WOW!",     "GOOD JOB!",  "GREAT!",   "EXCELLENT!", "SUPER!"};
    std::vector<MyColors> myColors;

    /// Shows `text` in `color`, holds it `showTime` s, then fades it at `fadeOutSpeed` alpha per second.
    static void StartText(const std::string& text, ColorType color, float showTime, float fadeOutSpeed);
    /// The same with a random praise text.
    static void StartText(ColorType color, float showTime, float fadeOutSpeed);
    static const char* Name(ColorType type);
    static FeedbackScript* Current() { return scr; }

    bool Showing() const { return scale; }
    int Step() const { return s; }

protected:
    void OnStart() override { scr = this; }
    void OnUpdate() override;
    void OnDestroy() override;
    void OnEditorChange() override;

private:
    void Start(const std::string& word, ColorType color, float hold, float fadeSpeed);
    engine::Color GetColor(ColorType type) const;

    inline static FeedbackScript* scr = nullptr;
    bool scale = false;        // a text is showing
    int s = 0;                 // 0 grow, 1 settle, 2 hold, 3 fade
    float fadeOutSpeed = 0.0f; // alpha per second
    float t = 0.0f;            // s spent holding
    float showTime = 0.0f;     // s to hold
};
