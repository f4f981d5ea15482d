#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace StandardAssets {

/// The menu's start prompt ("TAP TO START") and the plate behind it, which only tavrol shows.
class StartCondition : public engine::Component
{
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> image;

protected:
    void OnStart() override;
};

} // namespace StandardAssets
