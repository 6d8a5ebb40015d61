#pragma once

#include "app/render/FrameImage.h"

#include <filesystem>
#include <string>

namespace app {

/// Writes pictures as PNG files (the --screenshot option).
class PngFile {
public:
    /// Writes the image to `file`, replacing it. False with `error` naming the file when the
    /// image is empty or the file cannot be written.
    static bool Write(const std::filesystem::path& file, const FrameImage& image,
                      std::string& error);
};

} // namespace app
