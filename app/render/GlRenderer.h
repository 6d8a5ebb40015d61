#pragma once

#include "app/render/FrameImage.h"
#include "app/render/ScaledTarget.h"
#include "app/render/SceneDrawer.h"
#include "app/render/TextCache.h"
#include "app/render/TextureCache.h"
#include "app/render/UiDrawer.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace app {

/// Draws whole frames on the current OpenGL 3.3 context: the clear colour and the background
/// over the whole window, the world through the main camera in the play area (PlayArea) at
/// the render scale (offscreen, then stretched over the play area), then the UI at the
/// window's full resolution. Must be created and destroyed with its context
/// current.
class GlRenderer {
public:
    /// Counters of the last frame.
    struct Stats {
        SceneDrawer::Stats scene;
        int uiDrawCalls = 0;
        int sceneWidth = 0;
        int sceneHeight = 0;
    };

    /// Builds every shader, buffer and the UI font; nullptr with `error` saying what failed.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws the live scenes and canvases as they stand at `gameTime` into the window's
    /// framebuffer of `width`×`height` pixels (nothing for a size that is not above 0).
    void Render(int width, int height, double gameTime);
    /// Reads the window's framebuffer as drawn so far (call before it is shown), fully opaque.
    FrameImage ReadFrame(int width, int height) const;

    /// The material whose "_TopColor" and "_BottomColor" paint the background; nullptr leaves
    /// it to the first live mesh renderer with such a material.
    void SetBackground(std::shared_ptr<const engine::Material> material) {
        background_ = std::move(material);
    }
    const Stats& LastStats() const { return stats_; }

    /// Samples per pixel the world is drawn with to smooth its edges (0: not smoothed).
    int Samples() const { return samples_; }
    /// Smooths edges with this many samples per pixel, as far as the driver goes; 0 (or 1)
    /// turns it off. A hardware driver starts at WantedSamples, a software one at 0.
    void SetSamples(int samples);
    static constexpr int WantedSamples = 4;
    /// Whether a driver name (DriverName) is a renderer that runs on the processor.
    static bool IsSoftwareDriver(const std::string& name);

    /// The driver's own name for the GL it runs on ("llvmpipe ..." for Mesa's software one).
    static std::string DriverName();

private:
    GlRenderer() = default;

    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SceneDrawer> scene_;
    std::unique_ptr<UiDrawer> ui_;
    ScaledTarget scaled_;
    ScaledTarget smoothed_;
    int samples_ = 0;
    int maxSamples_ = 0;
    std::shared_ptr<const engine::Material> background_;
    Stats stats_;
    std::uint64_t frames_ = 0;
};

} // namespace app
