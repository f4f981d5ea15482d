#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class TextureWrapMode
{
    Clamp,
    Repeat,
};

enum class FilterMode
{
    Point,
    Bilinear,
};

/// An RGBA8 image made at run time or loaded. Pixel (0, 0) is the bottom-left one, rows go upwards.
/// The renderer keeps a GPU copy and uploads again whenever `version` changes, so call Apply() after
/// editing the pixels.
class Texture
{
public:
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; ///< width * height * 4 bytes, rows bottom to top
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    FilterMode filterMode = FilterMode::Bilinear;
    uint64_t version = 1; ///< bumped by Apply()

    /// An opaque white texture; asserts on a size below 1.
    Texture(int w, int h);

    /// Outside the texture nothing happens.
    void SetPixel(int x, int y, const Color& color);
    /// Coordinates outside the texture wrap or clamp by `wrapMode`.
    Color GetPixel(int x, int y) const;
    /// u, v in 0..1 over the texture, filtered by `filterMode` and wrapped by `wrapMode`.
    Color GetPixelBilinear(float u, float v) const;
    /// Row by row from the bottom; asserts when the count is not width * height.
    void SetPixels(const std::vector<Color>& colors);
    void Fill(const Color& color);
    /// Marks the pixels changed so the renderer uploads them again.
    void Apply() { ++version; }

private:
    int WrapX(int x) const;
    int WrapY(int y) const;
};

} // namespace engine
