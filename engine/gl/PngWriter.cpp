#include "engine/gl/PngWriter.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      bool bottomUp, std::string* error)
{
    const size_t stride = static_cast<size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < stride * static_cast<size_t>(height))
    {
        if (error)
            *error =
                path + ": no image to write (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    std::vector<uint8_t> rows(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        const int from = bottomUp ? height - 1 - y : y;
        std::memcpy(rows.data() + stride * static_cast<size_t>(y),
                    rgba.data() + stride * static_cast<size_t>(from), stride);
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rows.data(), static_cast<int>(stride)) == 0)
    {
        if (error)
            *error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

} // namespace engine
