/*
 * Steps the runtime once in a real window, writes the captured frame as a PNG and decodes it with
 * stb_image, so the file is judged by a separate decoder and compared byte for byte with the frame
 * in memory. A second, plain test needs no window: it gives the writer input it has to refuse and
 * checks that the error names the path.
 */
#include "WindowFixture.h"

#include "app/render/PngFile.h"
#include "engine/render/RenderSettings.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace app {
namespace {

/// A folder of its own for each test, removed afterwards.
class ScreenshotTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        // Process id plus test name keeps parallel runs and neighbouring tests out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("bowline-screenshot-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // This may skip the test, yet GoogleTest still calls TearDown, which removes the folder
        // created above.
        WindowFixture::SetUp();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(ScreenshotTest, WritesAPngOfTheWindowThatReadsBackAsDrawn) {
    engine::RenderSettings::Current().SetClearColour({0.2f, 0.4f, 0.6f, 1.0f});
    const FrameImage frame = StepAndCapture();
    const std::filesystem::path file = folder / "frame.png";
    std::string error;
    ASSERT_TRUE(PngFile::Write(file, frame, error)) << error;

    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file stores, so the buffer matches the layout of
    // frame.rgba: 360 × 640 × 4 = 921600 bytes.
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, Width);
    EXPECT_EQ(height, Height);
    // The same bytes in the same order: rows from the top, opaque.
    EXPECT_EQ(std::memcmp(pixels, frame.rgba.data(), frame.rgba.size()), 0);
    // The clear colour comes out as bytes 51, 102, 153; Near allows 4 either way.
    EXPECT_TRUE(testing::Near(frame.At(0, 0), {0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(frame.At(Width - 1, Height - 1).a, 255);
    stbi_image_free(pixels);
}

TEST(PngFile, RefusesAnEmptyPictureAndAFolderItCannotWriteTo) {
    std::string error;
    EXPECT_FALSE(PngFile::Write("never.png", FrameImage{}, error));
    EXPECT_NE(error.find("never.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists("never.png"));

    FrameImage one{1, 1, {1, 2, 3, 255}};
    const std::filesystem::path missing = "/nonexistent-folder-of-bowline/shot.png";
    EXPECT_FALSE(PngFile::Write(missing, one, error));
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
}

} // namespace
} // namespace app
