#pragma once

#include "app/GameLoop.h"
#include "app/Window.h"
#include "app/render/GlRenderer.h"
#include "app/render/PngFile.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace app::testing {

/// A real window of a known size with the renderer and the loop, on the runtime of the test.
/// Skips the test when there is no display (run the tests under xvfb-run).
class WindowFixture : public ::testing::Test {
protected:
    static constexpr int Width = 360;
    static constexpr int Height = 640;

    void SetUp() override {
        engine::RenderSettings::Reset();
        Window::OpenResult opened = Window::Open({Width, Height, false, "Bowline test"});
        if (!opened.window) {
            if (opened.noDisplay)
                GTEST_SKIP() << "no display (" << opened.error << "); run under xvfb-run";
            FAIL() << opened.error;
        }
        window = std::move(opened.window);
        std::string error;
        renderer = GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        loop = std::make_unique<GameLoop>(runtime, *window, *renderer);
        ASSERT_EQ(window->DrawableWidth(), Width);
        ASSERT_EQ(window->DrawableHeight(), Height);
    }

    void TearDown() override {
        loop.reset();
        renderer.reset();
        window.reset();
        engine::RenderSettings::Reset();
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
    }

    /// Runs one frame of the runtime (which draws) and reads the picture back. With
    /// BOWLINE_TEST_FRAMES naming a folder, every picture is also written there as
    /// SUITE.TEST-N.png, so that a change to the drawing can be compared picture by picture.
    FrameImage StepAndCapture() {
        runtime.Step(1.0f / 60.0f);
        FrameImage frame = loop->Capture();
        if (const char* folder = std::getenv("BOWLINE_TEST_FRAMES"); folder && *folder) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::string file = std::string(folder) + "/" + test->test_suite_name() + "." +
                                     test->name() + "-" + std::to_string(captured++) + ".png";
            std::string error;
            EXPECT_TRUE(PngFile::Write(file, frame, error)) << error;
        }
        return frame;
    }

    engine::Runtime runtime;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<GameLoop> loop;
    int captured = 0;
};

/// Channels 0..255 within `tolerance` of the expected colour (0..1 channels, clamped).
inline ::testing::AssertionResult Near(FrameImage::Pixel pixel, engine::Color expected,
                                       int tolerance = 4) {
    auto byte = [](float channel) {
        const float clamped = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
        return static_cast<int>(clamped * 255.0f + 0.5f);
    };
    const int want[3] = {byte(expected.r), byte(expected.g), byte(expected.b)};
    const int got[3] = {pixel.r, pixel.g, pixel.b};
    for (int i = 0; i < 3; ++i)
        if (got[i] - want[i] > tolerance || want[i] - got[i] > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << got[0] << ", " << got[1] << ", " << got[2] << ") is not near ("
                   << want[0] << ", " << want[1] << ", " << want[2] << ")";
    return ::testing::AssertionSuccess();
}

} // namespace app::testing
