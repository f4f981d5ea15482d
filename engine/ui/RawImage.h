#pragma once

#include <memory>

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A texture drawn over its rectangle, tinted by `color`; null texture: a plain rectangle.
class RawImage : public Graphic
{
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f}; ///< part of the texture shown, 0..1 (beyond 1 repeats)
};

} // namespace engine
