#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}

namespace StandardAssets {

/// A level progress bar: hidden until SA::SetFill shows it, then it follows Values::fillBar while a level
/// runs.
class LevelFillBar : public engine::Component
{
public:
    inline static LevelFillBar* fillBar = nullptr; // this scene's instance
    engine::Ref<engine::Image> image;              // the bar

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override
    {
        if (fillBar == this)
            fillBar = nullptr;
    }
};

} // namespace StandardAssets
