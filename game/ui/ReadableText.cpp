/*
 * Gives large text an outline in whichever of two inks contrasts more with the letters. Apply
 * attaches the component and refreshes it at once; the late update repeats Refresh, which
 * recomputes width and colour from the text's current state. The choice rests on the contrast
 * ratio of sRGB luminances.
 */
#include "game/ui/ReadableText.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/config/HsvToRgb.h"

namespace StandardAssets {

namespace {
double Linear(float channel)
{
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    // Undoes the sRGB curve, so a channel of 0.5 becomes about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

double ReadableText::Luminance(const engine::Color& c)
{
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ReadableText::Contrast(const engine::Color& a, const engine::Color& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Sizes up to 50 get 3, size 100 gets 6, and from 117 on the width stays 7.
float ReadableText::WidthFor(int fontSize)
{
    // Thick enough to read as a rim at the smallest size, never a blob at the countdown's.
    return std::clamp(static_cast<float>(fontSize) * 0.06f, 3.0f, 7.0f);
}

engine::Color ReadableText::DarkInk(Version edition)
{
    switch (edition)
    {
    case Version::tavrol:
        return HsvToRgb(355.0f / 360.0f, 0.7f, 0.1f);
    case Version::ardune:
        return HsvToRgb(280.0f / 360.0f, 0.6f, 0.12f);
    case Version::pelsker:
        return HsvToRgb(210.0f / 360.0f, 0.4f, 0.08f);
    case Version::quimsel:
    default:
        return HsvToRgb(215.0f / 360.0f, 0.75f, 0.18f);
    }
}

ReadableText* ReadableText::Apply(engine::Text& t)
{
    // Size is tested only here; Refresh keeps the rim if the text shrinks later.
    if (t.fontSize < minFontSize)
        return nullptr;
    engine::SceneObject& obj = t.Object();
    // A repeated call returns the component already there, so rims don't pile up.
    if (ReadableText* existing = obj.Get<ReadableText>())
        return existing;
    auto& readable = obj.Add<ReadableText>();
    readable.text = t;
    readable.Refresh();
    return &readable;
}

engine::Color ReadableText::RimFor(const engine::Color& ink) const
{
    // A tie goes to the dark ink.
    return Contrast(ink, dark) >= Contrast(ink, light) ? dark : light;
}

Version ReadableText::CurrentEdition()
{
    // The `dark` member reads this at construction, so a later edition change leaves existing
    // components' ink alone.
    return Config::DesignSettings::version;
}

void ReadableText::OnCreate()
{
    if (!text)
        text = Object().Get<engine::Text>();
}

void ReadableText::Refresh()
{
    // Looks again, as the text may have been added after this component was created.
    if (!text)
        text = Object().Get<engine::Text>();
    engine::Text* t = text.Get();
    if (!t)
        return;
    if (!outline)
    {
        // An outline already on the object is taken over, and its width and colour are overwritten
        // below.
        engine::Outline* existing = Object().Get<engine::Outline>();
        outline = existing ? *existing : Object().Add<engine::Outline>();
    }
    engine::Outline& rim = *outline;
    rim.width = WidthFor(t->fontSize);
    // Opaque, whatever the letters' alpha: the letters' own alpha fades the rim with them.
    rim.effectColor = RimFor(t->color).WithAlpha(1.0f);
    rim.useGraphicAlpha = true;
}

} // namespace StandardAssets
