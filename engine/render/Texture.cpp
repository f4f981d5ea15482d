/*
 * Keeps an image as one flat byte array and converts between bytes and float colours on the way in
 * and out. Writes go through SetPixel, which drops coordinates outside the image; reads go through
 * GetPixel, which brings them back inside by the wrap mode, and bilinear sampling blends four such
 * reads. The writes leave `version` alone, so one Apply() after a batch of edits is enough.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"

namespace engine {

namespace {

uint8_t ToByte(float v)
{
    // Clamped first, because a value outside 0..255 would not fit the byte. 0.5 becomes 127.5 and
    // rounds to 128.
    const float c = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}

int Wrap(int v, int size, TextureWrapMode mode)
{
    if (mode == TextureWrapMode::Repeat)
    {
        // In C++ the remainder keeps the sign of v: with size 4, -1 gives -1 and is moved to 3.
        const int m = v % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(v, 0, size - 1);
}

} // namespace

Texture::Texture(int w, int h) : width(w), height(h)
{
    ENGINE_ASSERT(w > 0 && h > 0, "a texture needs at least one pixel in each direction");
    // Widened before multiplying, so large sizes do not overflow int.
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
}

int Texture::WrapX(int x) const
{
    return Wrap(x, width, wrapMode);
}
int Texture::WrapY(int y) const
{
    return Wrap(y, height, wrapMode);
}

void Texture::SetPixel(int x, int y, const Color& color)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

Color Texture::GetPixel(int x, int y) const
{
    const int px = WrapX(x);
    const int py = WrapY(y);
    const uint8_t* p =
        &pixels[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture::GetPixelBilinear(float u, float v) const
{
    // Texel centres sit at half-pixel positions, as on the GPU.
    const float fx = u * static_cast<float>(width) - 0.5f;
    const float fy = v * static_cast<float>(height) - 0.5f;
    // Adding 0.5 cancels the shift above: at width 4, u = 0.3 gives 1.2 and so pixel 1.
    if (filterMode == FilterMode::Point)
        return GetPixel(static_cast<int>(std::floor(fx + 0.5f)), static_cast<int>(std::floor(fy + 0.5f)));
    // floor, not a plain cast, which would round towards zero: u = 0 gives fx = -0.5, so x0 = -1
    // and tx = 0.5, and the wrap mode picks the outer neighbour.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(bottom, top, ty);
}

void Texture::SetPixels(const std::vector<Color>& colors)
{
    ENGINE_ASSERT(colors.size() == static_cast<size_t>(width) * static_cast<size_t>(height),
                  "SetPixels needs exactly width * height colours");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(x, y,
                     colors[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
}

void Texture::Fill(const Color& color)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(x, y, color);
}

} // namespace engine
