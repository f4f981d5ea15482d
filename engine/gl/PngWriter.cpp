#include "engine/gl/PngWriter.h"

#include <cerrno>
#include <cstdio>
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
    // stb's own file writer ignores write errors; this one checks every write, the flush and the close,
    // so a full disk is reported instead of leaving a cut-off file behind a success.
    struct Sink
    {
        std::FILE* file;
        int error;
    } sink{std::fopen(path.c_str(), "wb"), 0};
    auto fail = [&](int code) {
        if (error)
            *error = path + ": cannot write the PNG file: " + std::strerror(code);
        return false;
    };
    if (!sink.file)
        return fail(errno);
    // stb turns a bottom-up image over as it filters the rows: no copy of the whole frame for that.
    stbi_flip_vertically_on_write(bottomUp ? 1 : 0);
    const int encoded = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            Sink& to = *static_cast<Sink*>(context);
            if (to.error == 0 &&
                std::fwrite(data, 1, static_cast<size_t>(size), to.file) != static_cast<size_t>(size))
                to.error = errno ? errno : EIO;
        },
        &sink, width, height, 4, rgba.data(), static_cast<int>(stride));
    stbi_flip_vertically_on_write(0);
    if (sink.error == 0 && std::fflush(sink.file) != 0)
        sink.error = errno;
    if (std::fclose(sink.file) != 0 && sink.error == 0)
        sink.error = errno;
    if (encoded == 0 && sink.error == 0)
        sink.error = ENOMEM; // stb could not make the image
    if (sink.error != 0)
        return fail(sink.error); // the cut-off file stays: removing a path we were given is not ours to do
    return true;
}

} // namespace engine
