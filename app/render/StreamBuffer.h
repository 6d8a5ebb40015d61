#pragma once

#include "app/render/Gl.h"

#include <cstddef>

namespace app {

/// A GL buffer filled anew every frame that keeps its storage: it grows when a frame needs
/// more and is otherwise overwritten in place. Storage made again at every new size would be
/// taken from and given back to the system each frame (the software driver maps and unmaps
/// it, touching every page afresh). Lives on one GL context.
class StreamBuffer {
public:
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    /// Binds the buffer to `target` and puts `bytes` of `data` at its start.
    void Fill(GLenum target, const void* data, std::size_t bytes);
    GLuint Name() const { return buffer_; }
    std::size_t Capacity() const { return capacity_; }

private:
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace app
