#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class RawImage;
class Texture;
} // namespace engine

namespace StandardAssets {

/// A vertical two-colour background made at run time: a texture one pixel wide whose rows blend from
/// the bottom colour to the top one, stretched over the raw image. Built before the first frame.
class UIGradient : public engine::Component
{
public:
    enum class SkyColor : int32_t
    {
        blue,
        orange,
        green,
        purple,
        red,
        space,
        beach
    };

    static constexpr int32_t defaultQualitySize = 20;

    inline static UIGradient* uiGradient = nullptr; // the gradient refreshed last
    engine::Ref<engine::RawImage> img;
    std::shared_ptr<engine::Texture> backgroundTexture; // the last one built; earlier ones are released
    engine::Color colorTop = engine::Color::White();
    engine::Color colorBottom = engine::Color::White();
    int32_t qualitySize = defaultQualitySize; // rows of the ramp
    bool sky = true;                          // the preset sets both colours
    SkyColor skyColor = SkyColor::blue;

    UIGradient() = default;
    explicit UIGradient(SkyColor preset) : skyColor(preset) {}

    /// Chooses the colours again and builds a new texture.
    void Refresh();
    void SetSkyColor();
    void SetColor();

protected:
    void OnStart() override { Refresh(); }
    void OnDestroy() override
    {
        if (uiGradient == this)
            uiGradient = nullptr;
    }
};

} // namespace StandardAssets
