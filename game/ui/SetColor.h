#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/config/Enums.h"
#include "game/ui/Resources.h"

namespace engine {
class Image;
}

namespace StandardAssets {

/// Paints groups of images with one palette colour: background with the outline, then back, front, icon
/// and gloss. Applied when created; call SetColors() to apply again.
class SetColor : public engine::Component
{
public:
    using Images = std::vector<engine::Ref<engine::Image>>;

    UIColors color = UIColors::blue;
    Images background;                    // palette 0, outline
    Images back;                          // palette 1
    Images front;                         // palette 2
    Images icon;                          // palette 3
    Images gloss;                         // palette 4
    Resources::Palette* colors = nullptr; // the shared palette buffer as last taken, not a copy

    SetColor() = default;
    explicit SetColor(UIColors c) : color(c) {}

    void SetColors() { SetColors(color); }
    /// Paints with `c` without remembering it.
    void SetColors(UIColors c);
    void SetColorOfArray(const Images& images, int index);
    void Init() { SetColors(); }

protected:
    void OnCreate() override { SetColors(); }
};

} // namespace StandardAssets
