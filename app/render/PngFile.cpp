/*
 * Encodes a picture with stb's PNG writer and streams the bytes through AppendToFile into a file
 * opened here. A failure returns false with a message that starts with the caller's word for the
 * picture and its path.
 */
#include "app/render/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {

namespace {

void AppendToFile(void* context, void* data, int size) {
    auto* file = static_cast<std::FILE*>(context);
    if (size > 0)
        std::fwrite(data, 1, static_cast<std::size_t>(size), file);
}

} // namespace

bool PngFile::Write(const std::filesystem::path& file, const FrameImage& image, std::string& error,
                    std::string_view what) {
    const std::string named = std::string(what) + " '" + file.string() + "'";
    // Negative sides count as 0 before the cast to unsigned; 2 by 3 pixels need 2 * 3 * 4 = 24
    // bytes.
    const std::size_t expected = static_cast<std::size_t>(image.width > 0 ? image.width : 0) *
                                 static_cast<std::size_t>(image.height > 0 ? image.height : 0) * 4;
    if (expected == 0 || image.rgba.size() != expected) {
        error = named + " not written: there is no picture to save";
        return false;
    }
    // Opened here rather than by stb, so the path is used exactly as given.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error =
            named + " cannot be written: the file cannot be created (" + std::strerror(errno) + ")";
        return false;
    }
    const int written = stbi_write_png_to_func(AppendToFile, out, image.width, image.height, 4,
                                               image.rgba.data(), image.width * 4);
    // The callback cannot report a short write to stb, so the stream's error flag is read before
    // closing, and fclose tells whether the last buffered bytes went out.
    const bool flushed = std::ferror(out) == 0;
    const bool closed = std::fclose(out) == 0;
    if (!written || !flushed || !closed) {
        error = named + " cannot be written: writing the file failed";
        return false;
    }
    return true;
}

} // namespace app
