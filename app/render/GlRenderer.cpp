#include "app/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/PlayArea.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace app {

namespace {

/// Frames between sweeps for the GL copies of freed meshes and textures.
constexpr std::uint64_t SweepInterval = 60;

} // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    renderer->textures_ = std::make_unique<TextureCache>();
    renderer->texts_ = TextCache::Create(error);
    if (!renderer->texts_)
        return nullptr;
    renderer->scene_ = SceneDrawer::Create(*renderer->textures_, error);
    if (!renderer->scene_)
        return nullptr;
    renderer->ui_ = UiDrawer::Create(*renderer->textures_, *renderer->texts_, error);
    if (!renderer->ui_)
        return nullptr;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    renderer->maxSamples_ = static_cast<int>(maxSamples);
    // A renderer on the processor pays for every sample with frame time (about twice the
    // frame on Mesa's), which would cost the picture its resolution instead; it draws plain.
    renderer->SetSamples(IsSoftwareDriver(DriverName()) ? 0 : WantedSamples);
    return renderer;
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::SetSamples(int samples) {
    samples_ = std::clamp(samples, 0, std::min(WantedSamples, maxSamples_));
    if (samples_ == 1)
        samples_ = 0;
}

bool GlRenderer::IsSoftwareDriver(const std::string& name) {
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (name.find(software) != std::string::npos)
            return true;
    return false;
}

std::string GlRenderer::DriverName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void GlRenderer::Render(int width, int height, double gameTime) {
    stats_ = {};
    if (width <= 0 || height <= 0)
        return;
    const engine::RenderSettings& settings = engine::RenderSettings::Current();
    // The world is drawn in the play area only; the background fills the window around it.
    const engine::Rect area =
        engine::PlayArea::In({static_cast<float>(width), static_cast<float>(height)});
    const int areaX = static_cast<int>(area.x);
    const int areaWidth = static_cast<int>(area.width);
    const int areaHeight = static_cast<int>(area.height);
    const int areaBottom = height - static_cast<int>(area.y) - areaHeight; // GL counts from below
    const float spanBottom = static_cast<float>(areaBottom) / static_cast<float>(height);
    const float spanHeight = static_cast<float>(areaHeight) / static_cast<float>(height);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    const engine::Color clear = settings.ClearColour();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->BeginFrame();

    const float scale = settings.RenderScale();
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(areaWidth * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(areaHeight * scale)));
    // A copy from a target replaces the whole play area: the window's own background is
    // needed only in the margins, or where the world is drawn straight into the window.
    const bool throughTarget = samples_ > 0 || sceneWidth != areaWidth || sceneHeight != areaHeight;
    const bool windowBackdrop = !throughTarget || areaWidth != width || areaHeight != height;
    if (windowBackdrop)
        scene_->DrawBackdrop(background_);
    // Smoothed edges: drawn with several samples a pixel, resolved into the plain target
    // and from there copied over the play area. A driver that refuses it draws without.
    const bool smoothed = samples_ > 0 && smoothed_.Bind(sceneWidth, sceneHeight, samples_);
    if (samples_ > 0 && !smoothed) {
        engine::Log::Info("bowline: the display cannot smooth edges with " +
                          std::to_string(samples_) + " samples; drawing without");
        samples_ = 0;
    }
    const bool scaled = smoothed || ((sceneWidth != areaWidth || sceneHeight != areaHeight) &&
                                     scaled_.Bind(sceneWidth, sceneHeight));
    if (!scaled)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int drawWidth = scaled ? sceneWidth : areaWidth;
    const int drawHeight = scaled ? sceneHeight : areaHeight;
    if (scaled) {
        // The copy replaces every pixel of the play area, so it carries its own background.
        glViewport(0, 0, drawWidth, drawHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene_->DrawBackdrop(background_, spanBottom, spanHeight);
    } else {
        glViewport(areaX, areaBottom, drawWidth, drawHeight);
        if (!windowBackdrop)
            scene_->DrawBackdrop(background_, spanBottom, spanHeight);
    }
    scene_->Draw(drawWidth, drawHeight, gameTime);
    if (smoothed) {
        // Samples resolve only between equal rects, so through the plain target.
        if (scaled_.Bind(sceneWidth, sceneHeight)) {
            smoothed_.CopyTo(scaled_.Framebuffer());
            scaled_.CopyToWindow(areaX, areaBottom, areaWidth, areaHeight);
        } else {
            samples_ = 0;
        }
    } else if (scaled) {
        scaled_.CopyToWindow(areaX, areaBottom, areaWidth, areaHeight);
    }

    glViewport(0, 0, width, height);
    ui_->Draw(width, height);

    texts_->EndFrame();
    if (++frames_ % SweepInterval == 0) {
        textures_->DropFreed();
        scene_->DropFreed();
    }
    stats_.scene = scene_->LastStats();
    stats_.uiDrawCalls = ui_->LastDrawCalls();
    stats_.sceneWidth = drawWidth;
    stats_.sceneHeight = drawHeight;
}

FrameImage GlRenderer::ReadFrame(int width, int height) const {
    FrameImage image;
    if (width <= 0 || height <= 0)
        return image;
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; pictures count them from the top.
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    // The window is opaque whatever alpha the framebuffer happens to keep.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

} // namespace app
