#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
class Sprite;
} // namespace engine

namespace StandardAssets {

/// Keeps a gloss streak inside its button: the streak is a child of the object vfxGloss moves, and after
/// each move this trims the child to the straight part of the front layer, hiding it beyond the ends.
/// The interface has no clipping masks, and a sweep runs past the front on both sides. The streak's
/// sprite is trimmed with it, so the highlight is cut off at the front's edge instead of squeezed.
class GlossClip : public engine::Component
{
public:
    std::vector<engine::Ref<engine::RectTransform>> fronts; // the first shown one bounds the streak
    engine::Ref<engine::RectTransform> streak;              // the child carrying the streak's image
    float streakWidth = 28.0f;                              // reference units, untrimmed

    /// A soft highlight leaning right, brightest along its middle and fading out at every edge, white so
    /// the image's colour sets its strength. One texture for every button; each call gives a sprite of
    /// its own, as each streak is trimmed on its own.
    static std::shared_ptr<engine::Sprite> StreakSprite();

protected:
    void OnLateUpdate() override; // after vfxGloss, which was added before it
};

} // namespace StandardAssets
