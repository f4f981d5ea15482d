#include "game/ui/UIGradient.h"

#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "game/config/Config.h"
#include "game/config/HsvToRgb.h"

#include <vector>

namespace StandardAssets {

void UIGradient::Refresh()
{
    uiGradient = this;
    img = Object().Get<engine::RawImage>();
    SetSkyColor();
    SetColor();
}

void UIGradient::SetSkyColor()
{
    if (!sky)
        return;
    struct Preset
    {
        float topH, topS, topV, bottomH, bottomS, bottomV;
    };
    static constexpr Preset presets[] = {
        {210, 87.5f, 100, 195, 37.5f, 100},  // blue
        {25, 87.5f, 100, 50, 37.5f, 100},    // orange
        {160, 87.5f, 87.5f, 75, 37.5f, 100}, // green
        {280, 87.5f, 100, 320, 37.5f, 100},  // purple
        {345, 87.5f, 100, 15, 37.5f, 100},   // red
        {220, 100, 25, 205, 100, 25},        // space: a dark night ramp
        {320, 75, 100, 50, 75, 100},         // beach
    };
    const auto index = static_cast<int32_t>(skyColor);
    if (index < 0 || index >= static_cast<int32_t>(std::size(presets)))
        return;
    const Preset& p = presets[index];
    colorTop = HsvToRgb(p.topH / 360.0f, p.topS / 100.0f, p.topV / 100.0f);
    colorBottom = HsvToRgb(p.bottomH / 360.0f, p.bottomS / 100.0f, p.bottomV / 100.0f);
}

void UIGradient::SetColor()
{
    // A ramp needs at least one row; a broken size gets the usual ramp instead of an empty background.
    const int q = qualitySize >= 1 ? qualitySize : defaultQualitySize;
    // Only the lower two thirds stay solid under drittel; any other value draws the full-height ramp.
    const bool third = Config::DesignSettings::backgroundColor == BackgroundColor::drittel;
    const int solidRows = third ? 2 * q : 0;
    auto texture = std::make_shared<engine::Texture>(1, solidRows + q);
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    texture->filterMode = engine::FilterMode::Bilinear;
    std::vector<engine::Color> rows(static_cast<size_t>(solidRows), colorBottom);
    for (int k = 0; k < q; ++k)
        rows.push_back(
            engine::Color::Lerp(colorBottom, colorTop, static_cast<float>(k) / static_cast<float>(q)));
    texture->SetPixels(rows);
    texture->Apply();
    backgroundTexture = texture;
    if (engine::RawImage* raw = img.Get())
        raw->texture = texture;
}

} // namespace StandardAssets
