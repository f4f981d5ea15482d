#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace StandardAssets {

/// Keeps a gloss streak inside its button: the streak is a child of the object vfxGloss moves, and after
/// each move this trims the child to the straight part of the front layer, hiding it beyond the ends.
/// The interface has no clipping masks, and a sweep runs past the front on both sides.
class GlossClip : public engine::Component
{
public:
    std::vector<engine::Ref<engine::RectTransform>> fronts; // the first shown one bounds the streak
    engine::Ref<engine::RectTransform> streak;              // the child carrying the streak's image
    float streakWidth = 28.0f;                              // reference units, untrimmed

protected:
    void OnLateUpdate() override; // after vfxGloss, which was added before it
};

} // namespace StandardAssets
