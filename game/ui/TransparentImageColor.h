#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace StandardAssets {

/// Paints its image in the design's see-through colour before the first frame.
class TransparentImageColor : public engine::Component
{
public:
    engine::Ref<engine::Image> thisImage;

    void Init();
    void SetImageColor();

protected:
    void OnStart() override { Init(); }
};

} // namespace StandardAssets
