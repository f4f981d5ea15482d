/*
 * Sets caption and icon ink every late update: FirstShown finds the layer beneath, IsPale judges
 * its colour.
 */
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
    // The guard avoids 0/0 on black. Grey at 0.75 per channel has saturation 0 and counts as pale;
    // (1, 0.8, 0) has saturation 1 and does not.
    const float saturation = high > 0.0f ? (high - low) / high : 0.0f;
    // A saturated front (lime, gold) stays white-lettered however bright it is: its colour carries it.
    return front.a >= 0.5f && high >= 0.6f && saturation <= 0.3f;
}

namespace {

engine::Image* FirstShown(const std::vector<engine::Ref<engine::Image>>& images, bool mustDraw)
{
    for (const engine::Ref<engine::Image>& ref : images)
        if (engine::Image* image = ref.Get();
            image && image->Object().ActiveInHierarchy() && (!mustDraw || image->Enabled()))
            return image;
    return nullptr;
}

} // namespace

void CaptionInk::OnLateUpdate()
{
    // A front counts even with its image disabled; if none is active, both inks keep their last
    // colour.
    engine::Image* front = FirstShown(fronts, false);
    if (!front)
        return;
    if (engine::Text* text = caption.Get())
        text->color = IsPale(front->color) ? darkInk : lightInk;
    if (engine::Text* glyph = icon.Get())
    {
        // A plate whose image is disabled is skipped, and the icon then follows the front.
        const engine::Image* plate = FirstShown(plates, true);
        glyph->color = IsPale((plate ? plate : front)->color) ? darkInk : lightInk;
    }
}

} // namespace StandardAssets
