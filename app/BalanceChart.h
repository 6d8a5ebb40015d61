#pragma once

#include "app/BalanceReport.h"
#include "app/render/FrameImage.h"

#include <filesystem>
#include <string>

namespace app {

/// The balance run's curve as a picture: above, each level's win rate as a bar (won attempts
/// over attempts; a level given up stands as a red stub), with lines at 80% and 95%; below,
/// the game seconds of each level's winning attempt joined by a line, over the 60-120 s band
/// a level should last. Plain pixels with a small digit-and-capital font of its own.
class BalanceChart {
public:
    static constexpr int Width = 800;
    static constexpr int Height = 480;

    static FrameImage Draw(const BalanceReport& report);
    /// Draws the chart and writes it to `file` as PNG. False with `error` naming the file.
    static bool Write(const BalanceReport& report, const std::filesystem::path& file,
                      std::string& error);
};

} // namespace app
