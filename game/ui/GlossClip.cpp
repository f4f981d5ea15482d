#include "game/ui/GlossClip.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"

namespace StandardAssets {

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
}

} // namespace StandardAssets
