#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/core/Color.h"

// Header only, for the window tests that read back the PNGs they wrote; the program that includes it
// defines STB_IMAGE_IMPLEMENTATION in one of its files.
namespace testsupport {

/// A screenshot read back from its PNG file, as RGB.
struct Screenshot
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; ///< 3 bytes a pixel, top row first; empty when the file was unreadable

    size_t Index(int x, int y) const
    {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    }
    /// Pixel (x, y), the top row being y 0.
    engine::Color At(int x, int y) const
    {
        const size_t i = Index(x, y);
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1.0f};
    }
    /// How far pixel (x, y) lies from the same pixel of `o`: the sum of the three channels' differences.
    int Diff(const Screenshot& o, int x, int y) const
    {
        const size_t i = Index(x, y);
        return std::abs(rgb[i] - o.rgb[i]) + std::abs(rgb[i + 1] - o.rgb[i + 1]) +
               std::abs(rgb[i + 2] - o.rgb[i + 2]);
    }
    /// The brightness of the pixel-th pixel, 0 to 255.
    double Brightness(size_t pixel) const
    {
        return 0.3 * rgb[pixel * 3] + 0.59 * rgb[pixel * 3 + 1] + 0.11 * rgb[pixel * 3 + 2];
    }
};

inline Screenshot ReadScreenshot(const std::string& path)
{
    Screenshot s;
    int channels = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &s.width, &s.height, &channels, 3))
    {
        s.rgb.assign(data, data + static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 3);
        stbi_image_free(data);
    }
    return s;
}

/// The standard deviation of the brightness: a blank or single-colour picture is close to 0.
inline double Spread(const Screenshot& s)
{
    double sum = 0, sq = 0;
    const size_t n = s.rgb.size() / 3;
    for (size_t i = 0; i < n; ++i)
    {
        sum += s.Brightness(i);
        sq += s.Brightness(i) * s.Brightness(i);
    }
    const double mean = sum / static_cast<double>(n);
    return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
}

/// The share of pixels that differ clearly (by more than 48 over the three channels) between two pictures
/// of the same size; 1 when they are not of one size or there is nothing to compare.
inline double Changed(const Screenshot& a, const Screenshot& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 1.0;
    size_t changed = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
        changed += std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                       std::abs(a.rgb[i + 2] - b.rgb[i + 2]) >
                   48;
    return static_cast<double>(changed) / static_cast<double>(a.rgb.size() / 3);
}

} // namespace testsupport
