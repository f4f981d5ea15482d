/*
 * Sets up sprites over a shared texture and converts their pixel rectangle to texture coordinates.
 */
#include "engine/render/Sprite.h"

#include <utility>

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> tex, std::string spriteName)
    : name(std::move(spriteName)), texture(std::move(tex))
{
    // Without a texture the rect keeps its default size of zero.
    if (texture)
        rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

Sprite::Sprite(std::shared_ptr<Texture> tex, Rect pixelRect, glm::vec4 sliceBorder, std::string spriteName)
    : name(std::move(spriteName)), texture(std::move(tex)), rect(pixelRect), border(sliceBorder)
{
}

Rect Sprite::UvRect() const
{
    if (!texture)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    // A rect with x 32 and width 64 on a texture 128 pixels wide gives 0.25 and 0.5.
    const float w = static_cast<float>(texture->width);
    const float h = static_cast<float>(texture->height);
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

} // namespace engine
