#include "game/ui/CaptionInk.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace StandardAssets {

bool CaptionInk::IsPale(const engine::Color& front)
{
    const float high = std::max({front.r, front.g, front.b});
    const float low = std::min({front.r, front.g, front.b});
    const float saturation = high > 0.0f ? (high - low) / high : 0.0f;
    // A saturated front (lime, gold) stays white-lettered however bright it is: its colour carries it.
    return front.a >= 0.5f && high >= 0.6f && saturation <= 0.3f;
}

void CaptionInk::OnLateUpdate()
{
    engine::Text* text = caption.Get();
    if (!text)
        return;
    for (const engine::Ref<engine::Image>& ref : fronts)
        if (engine::Image* front = ref.Get(); front && front->Object().ActiveInHierarchy())
        {
            text->color = IsPale(front->color) ? darkInk : lightInk;
            return;
        }
}

} // namespace StandardAssets
