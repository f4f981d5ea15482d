#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}

namespace StandardAssets {

/// The loading bar: its fill follows LoadScript::loadProgress at no more than 5 per second of real time, so
/// it never jumps.
class LoadBar : public engine::Component
{
public:
    engine::Ref<engine::Image> image;    // a fill-amount image on this object
    static constexpr float speed = 5.0f; // fill per second, real time

protected:
    void OnStart() override;
    void OnLateUpdate() override;
};

} // namespace StandardAssets
