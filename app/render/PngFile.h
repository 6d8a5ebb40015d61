#pragma once

#include "app/render/FrameImage.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

/// Writes pictures as PNG files (the --screenshot and --chart options).
class PngFile {
public:
    /// Writes the image to `file`, replacing it. False with `error` naming the file (as `what`,
    /// such as "screenshot" or "chart") when the image is empty or the file cannot be written.
    static bool Write(const std::filesystem::path& file, const FrameImage& image,
                      std::string& error, std::string_view what = "screenshot");
};

} // namespace app
