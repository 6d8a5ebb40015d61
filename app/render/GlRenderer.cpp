#include "app/render/GlRenderer.h"

#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    return renderer;
}

GlRenderer::~GlRenderer() = default;

std::string GlRenderer::DriverName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void GlRenderer::Render(int width, int height, double gameTime) {
    stats_ = {};
    if (width <= 0 || height <= 0)
        return;
    const engine::RenderSettings& settings = engine::RenderSettings::Current();
    const float scale = settings.RenderScale();
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    const bool scaled =
        (sceneWidth != width || sceneHeight != height) && scaled_.Bind(sceneWidth, sceneHeight);
    if (!scaled)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int drawWidth = scaled ? sceneWidth : width;
    const int drawHeight = scaled ? sceneHeight : height;

    glViewport(0, 0, drawWidth, drawHeight);
    const engine::Color clear = settings.ClearColour();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->Draw(drawWidth, drawHeight, background_, gameTime);
    if (scaled)
        scaled_.CopyToWindow(width, height);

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
