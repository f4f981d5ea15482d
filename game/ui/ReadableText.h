#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/config/Enums.h"

namespace engine {
class Outline;
class Text;
} // namespace engine

namespace StandardAssets {

/// Keeps a large text readable on whatever lies behind it: a rim of the kit around its letters, in the
/// dark ink for light letters and the light ink for dark ones, whichever stands further from the letters'
/// colour. The rim follows the text's colour and size as they change (a feedback word turning red, a
/// place turning silver), so the letters always stand at least 3:1 against the rim.
class ReadableText : public engine::Component
{
public:
    static constexpr int minFontSize = 24; ///< reference units; smaller texts keep their look
    static constexpr double minContrast = 3.0;

    engine::Ref<engine::Text> text;
    engine::Color dark = DarkInk(CurrentEdition()); ///< rim for light letters
    engine::Color light = engine::Color::White(); ///< rim for dark letters

    /// Gives `text` a rim when its size is `minFontSize` or more; returns the component or nullptr.
    static ReadableText* Apply(engine::Text& text);
    /// The dark rim ink of an edition: a deep tone of its own colours.
    static engine::Color DarkInk(Version edition);
    static Version CurrentEdition();

    /// Relative luminance of a colour's red, green and blue (sRGB), 0 black to 1 white.
    static double Luminance(const engine::Color& c);
    /// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
    static double Contrast(const engine::Color& a, const engine::Color& b);
    /// The rim width for a font size, in reference units.
    static float WidthFor(int fontSize);
    /// The rim ink for letters of colour `ink`: `dark` or `light`, whichever contrasts more.
    engine::Color RimFor(const engine::Color& ink) const;

    /// Brings the rim in line with the text now (also done after every frame's updates).
    void Refresh();

protected:
    void OnCreate() override;
    void OnLateUpdate() override { Refresh(); }

private:
    engine::Ref<engine::Outline> outline;
};

} // namespace StandardAssets
