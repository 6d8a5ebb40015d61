#pragma once

#include "app/render/Gl.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

/// A linked vertex and fragment shader pair. Lives on the GL context current when it was
/// built and must be destroyed while that context is still current.
class ShaderProgram {
public:
    /// Compiles and links the two sources. On failure returns nullptr and puts the
    /// compiler's log, prefixed with `name`, in `error`.
    static std::unique_ptr<ShaderProgram> Build(std::string_view name, const char* vertexSource,
                                                const char* fragmentSource, std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    /// The location of a uniform, -1 when the linker dropped it (setting -1 is harmless).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    explicit ShaderProgram(GLuint program) : program_(program) {}

    GLuint program_;
};

} // namespace app
