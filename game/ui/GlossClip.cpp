#include "game/ui/GlossClip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"

namespace StandardAssets {

namespace {

// The streak's texture, in reference units at two pixels each: sized like the streak of a standard
// button, so the lean looks the same on all of them (the others stretch it a little).
constexpr float texUnitsWide = 80.0f;
constexpr float texUnitsHigh = 72.0f;
constexpr float pixelsPerUnit = 2.0f;

float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::shared_ptr<engine::Texture> MakeStreakTexture()
{
    const int w = static_cast<int>(texUnitsWide * pixelsPerUnit);
    const int h = static_cast<int>(texUnitsHigh * pixelsPerUnit);
    auto texture = std::make_shared<engine::Texture>(w, h);
    texture->name = "GlossStreak";
    constexpr float lean = 0.45f;     // sideways units per unit up: the highlight leans right
    constexpr float broad = 10.0f;    // the main band's softness, units
    constexpr float thin = 3.0f;      // a thin companion line beside it
    constexpr float thinGap = 19.0f;  // its distance to the right of the main band, units
    constexpr float thinShare = 0.6f; // its strength beside the main band's
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
        {
            // Units from the texture's centre, y up.
            const float x = (static_cast<float>(px) + 0.5f) / pixelsPerUnit - 0.5f * texUnitsWide;
            const float y = (static_cast<float>(py) + 0.5f) / pixelsPerUnit - 0.5f * texUnitsHigh;
            // Horizontal distance to each band's slanted centre line, made thinner by the lean.
            const float d = (x - lean * y) / std::sqrt(1.0f + lean * lean);
            const float dThin = d - thinGap;
            float alpha =
                std::exp(-(d * d) / (broad * broad)) + thinShare * std::exp(-(dThin * dThin) / (thin * thin));
            // Fade out at the top and bottom, and towards the sides, so no edge of the rectangle shows.
            const float v = std::abs(y) / (0.5f * texUnitsHigh);
            const float u = std::abs(x) / (0.5f * texUnitsWide);
            alpha *= 1.0f - Smooth(0.6f, 1.0f, v);
            alpha *= 1.0f - Smooth(0.85f, 1.0f, u);
            texture->SetPixel(px, py, engine::Color(1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)));
        }
    texture->Apply();
    return texture;
}

} // namespace

std::shared_ptr<engine::Sprite> GlossClip::StreakSprite()
{
    static const std::shared_ptr<engine::Texture> texture = MakeStreakTexture();
    return std::make_shared<engine::Sprite>(texture, "GlossStreak");
}

void GlossClip::OnLateUpdate()
{
    engine::RectTransform* frontRect = nullptr;
    for (const engine::Ref<engine::RectTransform>& ref : fronts)
        if (engine::RectTransform* r = ref.Get(); r && r->Object().ActiveInHierarchy())
        {
            frontRect = r;
            break;
        }
    engine::RectTransform* streakRect = streak.Get();
    auto* own = Object().Get<engine::RectTransform>();
    if (!frontRect || !streakRect || !own)
        return;
    // The streak may cover the front between its rounded ends.
    const glm::vec2 size = frontRect->Size();
    float inset = 0.0f;
    if (auto* rounded = frontRect->Object().Get<engine::RoundedImage>())
        inset = rounded->EffectiveRadii(size).x;
    const float half = std::max(0.0f, 0.5f * size.x - inset);
    const float x = own->anchoredPosition.x - frontRect->anchoredPosition.x;
    const float left = std::max(x - 0.5f * streakWidth, -half);
    const float right = std::min(x + 0.5f * streakWidth, half);
    auto* image = streakRect->Object().Get<engine::Image>();
    if (image)
        image->SetEnabled(right > left);
    if (right <= left)
        return;
    streakRect->sizeDelta.x = right - left;
    streakRect->anchoredPosition.x = 0.5f * (left + right) - x;
    // The same cut through the sprite: the part of the texture under the part still shown.
    if (image && image->sprite && image->sprite->texture && streakWidth > 0.0f)
    {
        const float texWidth = static_cast<float>(image->sprite->texture->width);
        const float from = (left - (x - 0.5f * streakWidth)) / streakWidth;
        const float to = (right - (x - 0.5f * streakWidth)) / streakWidth;
        image->sprite->rect.x = from * texWidth;
        image->sprite->rect.width = (to - from) * texWidth;
    }
}

} // namespace StandardAssets
