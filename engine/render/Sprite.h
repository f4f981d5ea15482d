#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

/// A part of a texture drawn by an Image. `border` is the nine-slice margin for sliced images.
class Sprite
{
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                    ///< texture pixels, origin bottom left
    glm::vec4 border{0.0f};       ///< texture pixels: left, bottom, right, top
    float pixelsPerUnit = 100.0f; ///< texture pixels per reference unit of a sliced border

    Sprite() = default;
    /// The whole texture (or rect within it when given).
    explicit Sprite(std::shared_ptr<Texture> tex, std::string spriteName = {});
    Sprite(std::shared_ptr<Texture> tex, Rect pixelRect, glm::vec4 sliceBorder, std::string spriteName = {});

    /// `rect` in texture coordinates 0..1; the whole 0..1 square when there is no texture.
    Rect UvRect() const;
};

} // namespace engine
