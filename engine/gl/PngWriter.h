#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Writes RGBA8 pixels as a PNG file (stb_image_write).
class PngWriter
{
public:
    /// `rgba` holds width * height * 4 bytes, rows from the bottom up when `bottomUp` (GL's read order).
    /// Returns false with a message naming the file.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      bool bottomUp, std::string* error);
};

} // namespace engine
