/*
 * Draws the balance chart from a small hand-made report and checks the picture by searching it for
 * exact colours, with no stored image to compare against. ThreeLevels supplies the same report to
 * each test, Find boils one colour down to a count, a mean column and a top and bottom row, and
 * the tests compare those figures. The last test turns to writing the chart, where a failure must
 * come back as false with a text that names the file.
 */
#include "app/BalanceChart.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

Bot::LevelResult Row(int level, int attempt, bool won, double seconds) {
    Bot::LevelResult row;
    row.level = level;
    row.attempt = attempt;
    row.won = won;
    row.seconds = seconds;
    return row;
}

/// Where pixels of one colour lie in the picture.
struct Spread {
    int count = 0;
    double meanX = 0.0;
    // Both start beyond any real row, so the first matching pixel replaces them. With no match
    // they stay as they are and the height computed from them means nothing, so callers check
    // count first.
    int top = 1 << 30;
    int bottom = -1;
};

Spread Find(const FrameImage& image, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Spread spread;
    double sumX = 0.0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const FrameImage::Pixel pixel = image.At(x, y);
            if (pixel.r != r || pixel.g != g || pixel.b != b)
                continue;
            ++spread.count;
            sumX += x;
            spread.top = std::min(spread.top, y);
            spread.bottom = std::max(spread.bottom, y);
        }
    // A colour that is absent gives 0 here instead of a division by zero.
    spread.meanX = spread.count ? sumX / spread.count : 0.0;
    return spread;
}

// Level 1 won at once, level 2 at the second try, level 3 given up after three.
BalanceReport ThreeLevels() {
    BalanceReport report("steady", 1, 3, 3);
    report.Add(Row(1, 1, true, 70.0), false);
    report.Add(Row(2, 1, false, 30.0), false);
    report.Add(Row(2, 2, true, 100.0), false);
    report.Add(Row(3, 1, false, 20.0), false);
    report.Add(Row(3, 2, false, 20.0), false);
    // The flag marks the attempt after which the level was skipped, so only the third loss carries
    // it.
    report.Add(Row(3, 3, false, 20.0), true);
    return report;
}

TEST(BalanceChart, BarsShowEachLevelsWinRateInLevelOrder) {
    const FrameImage image = BalanceChart::Draw(ThreeLevels());
    ASSERT_EQ(image.width, BalanceChart::Width);
    ASSERT_EQ(image.height, BalanceChart::Height);
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height * 4));

    const Spread firstTime = Find(image, 74, 160, 92);
    const Spread retried = Find(image, 226, 168, 60);
    // Level 3 has a win rate of 0, yet it must still leave some mark in its own colour.
    const Spread givenUp = Find(image, 200, 60, 56);
    ASSERT_GT(firstTime.count, 0);
    ASSERT_GT(retried.count, 0);
    ASSERT_GT(givenUp.count, 0);
    EXPECT_LT(firstTime.meanX, retried.meanX);
    EXPECT_LT(retried.meanX, givenUp.meanX);
    // Both bars stand on the same base; a win at the second try reaches half as high.
    EXPECT_EQ(firstTime.bottom, retried.bottom);
    // Both end rows belong to the bar, hence the 1: rows 10 to 19 make 10. The rates are 1/1 and
    // 1/2, and the tolerance of 2 leaves room for rounding to whole rows.
    const int full = firstTime.bottom - firstTime.top + 1;
    const int half = retried.bottom - retried.top + 1;
    EXPECT_NEAR(half * 2, full, 2);
}

TEST(BalanceChart, ALongerLevelStandsHigherOnTheDurationLine) {
    const FrameImage image = BalanceChart::Draw(ThreeLevels());
    // The duration points are squares in the line's colour: level 1 (70 s) to the left of and
    // lower than level 2 (100 s).
    const Spread line = Find(image, 58, 104, 180);
    ASSERT_GT(line.count, 0);
    int firstX = -1, firstY = -1, lastX = -1, lastY = -1;
    // Walks column by column from the left. The break leaves only the inner loop; the test on
    // firstX ends the outer one, so firstY is the topmost matching pixel of the leftmost column.
    for (int x = 0; x < image.width && firstX < 0; ++x)
        for (int y = 0; y < image.height; ++y)
            if (const FrameImage::Pixel p = image.At(x, y); p.r == 58 && p.g == 104 && p.b == 180) {
                firstX = x;
                firstY = y;
                break;
            }
    // The same search from the right edge, which finds the last point of the line.
    for (int x = image.width - 1; x >= 0 && lastX < 0; --x)
        for (int y = 0; y < image.height; ++y)
            if (const FrameImage::Pixel p = image.At(x, y); p.r == 58 && p.g == 104 && p.b == 180) {
                lastX = x;
                lastY = y;
                break;
            }
    EXPECT_LT(firstX, lastX);
    EXPECT_GT(firstY, lastY) << "screen rows grow downwards";
}

TEST(BalanceChart, AFileThatCannotBeWrittenIsNamed) {
    std::string error;
    const std::filesystem::path file = "/nonexistent-folder-of-bowline/curve.png";
    EXPECT_FALSE(BalanceChart::Write(ThreeLevels(), file, error));
    EXPECT_NE(error.find("chart '" + file.string() + "'"), std::string::npos) << error;
}

} // namespace
} // namespace app
