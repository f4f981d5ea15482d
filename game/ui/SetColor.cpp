/*
 * Fetches the palette for one colour and copies its first five entries into the image groups,
 * skipping null or destroyed images.
 */
#include "game/ui/SetColor.h"

#include "engine/ui/Image.h"

namespace StandardAssets {

void SetColor::SetColors(UIColors c)
{
    // Any later GetColors call overwrites this buffer, so the groups are painted straight away.
    colors = &Resources::GetColors(c);
    SetColorOfArray(background, 0);
    SetColorOfArray(back, 1);
    SetColorOfArray(front, 2);
    SetColorOfArray(icon, 3);
    SetColorOfArray(gloss, 4);
}

void SetColor::SetColorOfArray(const Images& images, int index)
{
    if (!colors || index < 0 || index >= static_cast<int>(colors->size()))
        return;
    for (const engine::Ref<engine::Image>& ref : images)
        if (engine::Image* image = ref.Get(); image && !image->IsDestroyed())
            image->color = (*colors)[static_cast<size_t>(index)];
}

} // namespace StandardAssets
