/*
 * Spaces the children evenly around the parent's centre, recomputing every position on each call.
 */
#include "game/shell/StageRowLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace StandardAssets {

void StageRowLayout::Arrange()
{
    const auto& children = GetTransform().Children();
    // Three children at spacing 70 start at -70 and land on -70, 0 and 70. The empty check keeps
    // the unsigned size() - 1 from wrapping.
    const float first = -0.5f * spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1);
    for (size_t i = 0; i < children.size(); ++i)
        if (auto* rect = children[i]->Object().Get<engine::RectTransform>())
            rect->anchoredPosition = {first + spacing * static_cast<float>(i), 0.0f};
}

} // namespace StandardAssets
