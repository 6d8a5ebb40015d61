#include "app/render/StreamBuffer.h"

namespace app {

StreamBuffer::StreamBuffer() {
    glGenBuffers(1, &buffer_);
}

StreamBuffer::~StreamBuffer() {
    glDeleteBuffers(1, &buffer_);
}

void StreamBuffer::Fill(GLenum target, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer_);
    if (bytes > capacity_) {
        // Half as much again, so a scene that grows a little each frame does not grow it each
        // frame.
        capacity_ = bytes + bytes / 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace app
