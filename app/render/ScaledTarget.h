#pragma once

#include "app/render/Gl.h"

namespace app {

/// An offscreen framebuffer (colour and depth) the scene is drawn into when the render scale
/// is below 1, then stretched over the window. Lives on one GL context.
class ScaledTarget {
public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    /// Binds it for drawing at `width`×`height` pixels, (re)making its buffers on a new size.
    /// False when the driver refuses the framebuffer; the window's own is bound then.
    bool Bind(int width, int height);
    /// Stretches what was drawn over the window's framebuffer of the given size, smoothly.
    void CopyToWindow(int windowWidth, int windowHeight) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Release();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace app
