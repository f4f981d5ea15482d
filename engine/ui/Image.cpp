/*
 * Works out which part of a rectangle an image covers, and the triangles that fill it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/ImageFill.h"

namespace engine {

Rect Image::DrawRect(const Rect& rect) const
{
    if (!preserveAspect || type == Type::Sliced || !sprite || sprite->rect.width <= 0.0f ||
        sprite->rect.height <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f)
        return rect;
    const float spriteAspect = sprite->rect.width / sprite->rect.height;
    const float rectAspect = rect.width / rect.height;
    Rect out = rect;
    // The tighter side limits the size: a 200 x 100 sprite in a 100 x 100 rectangle becomes 100 x
    // 50, moved 25 along y to stay centred.
    if (spriteAspect > rectAspect)
    {
        out.height = rect.width / spriteAspect;
        out.y = rect.y + (rect.height - out.height) * 0.5f;
    }
    else
    {
        out.width = rect.height * spriteAspect;
        out.x = rect.x + (rect.width - out.width) * 0.5f;
    }
    return out;
}

std::vector<glm::vec2> Image::FillTriangles() const
{
    if (type != Type::Filled)
        return {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
    return engine::FillTriangles(fillMethod, fillOrigin, fillAmount, fillClockwise);
}

} // namespace engine
