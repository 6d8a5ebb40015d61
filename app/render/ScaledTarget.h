#pragma once

#include "app/render/Gl.h"

namespace app {

/// An offscreen framebuffer (colour and depth) the scene is drawn into: at a smaller size when
/// the render scale is below 1, then stretched over the window, or with several samples per
/// pixel to smooth edges, then resolved. Lives on one GL context.
class ScaledTarget {
public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    /// Binds it for drawing at `width`×`height` pixels with `samples` per pixel (0: one),
    /// (re)making its buffers on a new size. False when the driver refuses the framebuffer;
    /// the window's own is bound then.
    bool Bind(int width, int height, int samples = 0);
    /// Copies what was drawn into another framebuffer of the same size (resolving samples).
    void CopyTo(GLuint framebuffer) const;
    GLuint Framebuffer() const { return framebuffer_; }
    /// Stretches what was drawn over the window's framebuffer, smoothly, into the rect of
    /// `width`×`height` pixels whose bottom-left corner is (x, y) in GL's window coordinates.
    void CopyToWindow(int x, int y, int width, int height) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Release();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
};

} // namespace app
