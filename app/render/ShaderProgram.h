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
    /// Put before every source, so one text compiles as GLSL 3.30 on the desktop and as
    /// GLSL ES 3.00 (WebGL 2), which also wants a default precision for floats.
#ifdef __EMSCRIPTEN__
    static constexpr const char* VersionHeader =
        "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    static constexpr const char* VersionHeader = "#version 330 core\n";
#endif

    /// Compiles and links the two sources, each after VersionHeader. On failure returns nullptr and
    /// puts the compiler's log, prefixed with `name`, in `error`.
    static std::unique_ptr<ShaderProgram> Build(std::string_view name, const char* vertexSource,
                                                const char* fragmentSource, std::string& error);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const {
        glUseProgram(program_);
    }
    /// The location of a uniform, -1 when the linker dropped it (setting -1 is harmless).
    GLint Uniform(const char* name) const {
        return glGetUniformLocation(program_, name);
    }

private:
    explicit ShaderProgram(GLuint program) : program_(program) {}

    GLuint program_;
};

} // namespace app
