/*
 * Draws a balance report as an image with two panels, win rates above and seconds to win below,
 * and writes it as a PNG. Bars, lines and text all end in Canvas::Fill, which clips to the image,
 * so the callers need no bounds checks. Both panels share the same horizontal slots, one per
 * level. Later drawing covers earlier drawing, so the order in Draw matters: grid, then data, then
 * axes.
 */
#include "app/BalanceChart.h"

#include "app/render/PngFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace app {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb Paper{248, 246, 240};
constexpr Rgb Ink{40, 40, 48};
constexpr Rgb Grid{210, 208, 200};
constexpr Rgb Target{222, 236, 214};
constexpr Rgb WinBar{74, 160, 92};
constexpr Rgb RetryBar{226, 168, 60};
constexpr Rgb GivenUp{200, 60, 56};
constexpr Rgb Duration{58, 104, 180};

/// The glyphs the chart writes, 3 by 5 pixels, rows from the top.
struct Glyph {
    char ch;
    std::array<std::string_view, 5> rows;
};

constexpr Glyph Glyphs[] = {
    {'0', {"111", "101", "101", "101", "111"}}, {'1', {"010", "110", "010", "010", "111"}},
    {'2', {"111", "001", "111", "100", "111"}}, {'3', {"111", "001", "111", "001", "111"}},
    {'4', {"101", "101", "111", "001", "001"}}, {'5', {"111", "100", "111", "001", "111"}},
    {'6', {"111", "100", "111", "101", "111"}}, {'7', {"111", "001", "001", "001", "001"}},
    {'8', {"111", "101", "111", "101", "111"}}, {'9', {"111", "101", "111", "001", "111"}},
    {'A', {"010", "101", "111", "101", "101"}}, {'C', {"111", "100", "100", "100", "111"}},
    {'D', {"110", "101", "101", "101", "110"}}, {'E', {"111", "100", "110", "100", "111"}},
    {'I', {"111", "010", "010", "010", "111"}}, {'L', {"100", "100", "100", "100", "111"}},
    {'N', {"111", "101", "101", "101", "101"}}, {'O', {"111", "101", "101", "101", "111"}},
    {'P', {"110", "101", "110", "100", "100"}}, {'R', {"110", "101", "110", "101", "101"}},
    {'S', {"111", "100", "111", "001", "111"}}, {'T', {"111", "010", "010", "010", "010"}},
    {'V', {"101", "101", "101", "101", "010"}}, {'W', {"101", "101", "111", "111", "101"}},
    {'X', {"101", "101", "010", "101", "101"}}, {'Y', {"101", "101", "010", "010", "010"}},
    {'%', {"101", "001", "010", "100", "101"}}, {'-', {"000", "000", "111", "000", "000"}},
    {'.', {"000", "000", "000", "000", "010"}},
};

/// Pixels per glyph pixel.
constexpr int FontScale = 2;
// Three glyph columns and one blank column, 4 * 2 = 8 pixels from one character to the next.
constexpr int GlyphAdvance = 4 * FontScale;

class Canvas {
public:
    Canvas(int width, int height) {
        image_.width = width;
        image_.height = height;
        // Sets alpha to 255 along with the colours. Fill writes only the three colour bytes, so
        // the picture stays opaque.
        image_.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                           255);
        Fill(0, 0, width, height, Paper);
    }

    void Fill(int x, int y, int w, int h, Rgb colour) {
        // Cuts the rectangle to the image: x = -3 with w = 7 paints columns 0 to 3. One that lies
        // wholly outside, or has no width or height, leaves the loops empty.
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, image_.width), y1 = std::min(y + h, image_.height);
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) {
                // Rows are stored one after another, four bytes a pixel: in an image 10 wide,
                // pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
                const std::size_t i = (static_cast<std::size_t>(py) * image_.width + px) * 4;
                image_.rgba[i] = colour.r;
                image_.rgba[i + 1] = colour.g;
                image_.rgba[i + 2] = colour.b;
            }
    }

    /// A line `thickness` pixels wide, stepped a pixel at a time along its longer axis.
    void Line(int x0, int y0, int x1, int y1, int thickness, Rgb colour) {
        // Stepping along the longer axis leaves no gaps: (0, 0) to (10, 4) takes 10 steps, and
        // step 5 lands on (5, 2).
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int s = 0; s <= steps; ++s) {
            // A line whose ends coincide has no steps; t is then 0 and a single dot is drawn,
            // without dividing by zero.
            const double t = steps ? static_cast<double>(s) / steps : 0.0;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            Fill(x - thickness / 2, y - thickness / 2, thickness, thickness, colour);
        }
    }

    /// Writes `text` with its top-left corner at (x, y); characters it has no glyph for are
    /// left blank.
    void Text(int x, int y, std::string_view text, Rgb colour) {
        for (const char ch : text) {
            for (const Glyph& glyph : Glyphs) {
                if (glyph.ch != ch)
                    continue;
                for (int row = 0; row < 5; ++row)
                    for (int column = 0; column < 3; ++column)
                        if (glyph.rows[static_cast<std::size_t>(row)]
                                      [static_cast<std::size_t>(column)] == '1')
                            Fill(x + column * FontScale, y + row * FontScale, FontScale, FontScale,
                                 colour);
            }
            // Advances for characters without a glyph too, which keeps the drawn width equal to
            // TextWidth.
            x += GlyphAdvance;
        }
    }

    static int TextWidth(std::string_view text) {
        // The last character has no gap after it: "100" measures 3 * 8 - 2 = 22 pixels.
        return static_cast<int>(text.size()) * GlyphAdvance - FontScale;
    }

    // Moves the pixels out, so it must be the last call on a canvas.
    FrameImage Take() { return std::move(image_); }

private:
    FrameImage image_;
};

// The glyph table has capitals only, so text from outside has to pass through here before it is
// drawn. Characters other than a to z are left as they are.
std::string Upper(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

} // namespace

FrameImage BalanceChart::Draw(const BalanceReport& report) {
    Canvas canvas(Width, Height);
    const std::vector<BalanceReport::Level> levels = report.Levels();
    // An empty report still gets one slot, which keeps the division for the slot width valid and
    // yields a chart with axes and no data.
    const int count = std::max(static_cast<int>(levels.size()), 1);

    constexpr int Left = 64;
    constexpr int Right = Width - 20;
    constexpr int RateTop = 40;
    constexpr int RateBottom = 200;
    constexpr int TimeTop = 250;
    constexpr int TimeBottom = 420;
    // Kept fractional and truncated only per position, so rounding does not add up: with a slot of
    // 10.5 the first three start at 64, 74 and 85.
    const double slot = static_cast<double>(Right - Left) / count;
    const auto slotX = [&](int index) { return Left + static_cast<int>(slot * index); };
    const auto centreX = [&](int index) { return Left + static_cast<int>(slot * (index + 0.5)); };

    canvas.Text(Left, 12, Upper(report.Skill()) + " - WIN RATE %", Ink);
    canvas.Text(Left, TimeTop - 28, "SECONDS TO WIN", Ink);

    // Win rate: 0 to 100% over the upper panel, with the two targets drawn across.
    const auto rateY = [&](double rate) {
        // y grows downwards, so the rate is taken off the bottom: 0 lands at 200, 0.5 at 120 and 1
        // at 40.
        return RateBottom - static_cast<int>(std::lround(rate * (RateBottom - RateTop)));
    };
    for (const double rate : {0.0, 0.5, 0.8, 0.95, 1.0}) {
        canvas.Fill(Left, rateY(rate), Right - Left, 1, Grid);
        const std::string label = std::to_string(static_cast<int>(std::lround(rate * 100)));
        // The 0.95 line lies at y = 48, only 8 pixels below the one for 100%. Labels are 10 pixels
        // high and would overlap, so this line has none.
        if (rate != 0.95)
            canvas.Text(Left - 8 - Canvas::TextWidth(label), rateY(rate) - 5, label, Ink);
    }
    // Seven tenths of the slot, truncated: 25 gives 17. The limits keep a bar visible when there
    // are many levels and slim when there are few.
    const int barWidth = std::clamp(static_cast<int>(slot * 0.7), 1, 36);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const BalanceReport::Level& level = levels[static_cast<std::size_t>(i)];
        const double rate = level.WinRate();
        const int x = centreX(i) - barWidth / 2;
        // A level without a win gets a low mark of fixed height, as a bar for a rate of 0 would be
        // invisible. Won levels are coloured by whether the first attempt succeeded.
        if (!level.win)
            canvas.Fill(x, RateBottom - 4, barWidth, 4, GivenUp);
        else
            canvas.Fill(x, rateY(rate), barWidth, RateBottom - rateY(rate),
                        level.win->attempt == 1 ? WinBar : RetryBar);
    }

    // Seconds: a scale in whole minutes, at least three, so the target band always shows.
    double longest = 180.0;
    for (const BalanceReport::Level& level : levels)
        if (level.win)
            longest = std::max(longest, level.win->seconds);
    // Rounds up to a whole minute: 200 s gives 240, while 180 stays 180. The top is therefore
    // never zero, and the last grid line falls exactly on it.
    const double top = std::ceil(longest / 60.0) * 60.0;
    const auto timeY = [&](double seconds) {
        return TimeBottom - static_cast<int>(std::lround(seconds / top * (TimeBottom - TimeTop)));
    };
    // Spans 60 to 120 seconds. The rectangle starts at timeY(120.0) because the larger time has
    // the smaller y, and it is painted before the grid so the lines stay visible over it.
    canvas.Fill(Left, timeY(120.0), Right - Left, timeY(60.0) - timeY(120.0), Target);
    for (double seconds = 0.0; seconds <= top; seconds += 60.0) {
        canvas.Fill(Left, timeY(seconds), Right - Left, 1, Grid);
        const std::string label = std::to_string(static_cast<int>(seconds));
        canvas.Text(Left - 8 - Canvas::TextWidth(label), timeY(seconds) - 5, label, Ink);
    }
    std::optional<std::pair<int, int>> previous;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const BalanceReport::Level& level = levels[static_cast<std::size_t>(i)];
        if (!level.win) {
            // Breaks the curve, so no line joins the levels on either side of one that was not
            // won.
            previous.reset();
            canvas.Fill(centreX(i) - 3, TimeBottom - 6, 6, 6, GivenUp);
            continue;
        }
        const std::pair<int, int> point{centreX(i), timeY(level.win->seconds)};
        if (previous)
            canvas.Line(previous->first, previous->second, point.first, point.second, 2, Duration);
        canvas.Fill(point.first - 3, point.second - 3, 7, 7, Duration);
        previous = point;
    }

    // Level numbers under both panels, as many as fit.
    const int widest = Canvas::TextWidth(std::to_string(levels.empty() ? 1 : levels.back().level));
    // Labels every nth level so that neighbours keep 8 pixels apart: a width of 22 with slots of
    // 12 gives 30 / 12 = 2.5, so every third level is labelled.
    const int every = std::max(1, static_cast<int>(std::ceil((widest + 8) / slot)));
    for (int i = 0; i < static_cast<int>(levels.size()); i += every) {
        const std::string label = std::to_string(levels[static_cast<std::size_t>(i)].level);
        canvas.Text(centreX(i) - Canvas::TextWidth(label) / 2, TimeBottom + 8, label, Ink);
    }
    canvas.Text(Right - Canvas::TextWidth("LEVEL"), TimeBottom + 30, "LEVEL", Ink);
    // The axes come last, so they cover the grid lines and the feet of the bars.
    canvas.Fill(Left, RateBottom, Right - Left, 2, Ink);
    canvas.Fill(Left, TimeBottom, Right - Left, 2, Ink);
    canvas.Fill(slotX(0), RateTop, 2, RateBottom - RateTop, Ink);
    canvas.Fill(slotX(0), TimeTop, 2, TimeBottom - TimeTop, Ink);
    return canvas.Take();
}

bool BalanceChart::Write(const BalanceReport& report, const std::filesystem::path& file,
                         std::string& error) {
    return PngFile::Write(file, Draw(report), error, "chart");
}

} // namespace app
