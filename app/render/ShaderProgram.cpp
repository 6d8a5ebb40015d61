/*
 * Turns two GLSL strings into a linked program or an error text. Build compiles the vertex source,
 * then the fragment source, then links, and stops at the first failure, so `error` tells of one
 * stage only. GL objects have no owner until the ShaderProgram is made, which is why each early
 * return deletes what exists by then.
 */
#include "app/render/ShaderProgram.h"

#include <vector>

namespace app {

namespace {

// The reported length counts the closing null and is 0 without a log. The buffer keeps at least
// one zero character, so the result is then an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* source, std::string_view name, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // The header goes first because GLSL wants `#version` ahead of other code. Null lengths mean
    // both strings end at their null.
    const char* parts[] = {ShaderProgram::VersionHeader, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader does not compile: " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

} // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(std::string_view name, const char* vertexSource,
                                                    const char* fragmentSource,
                                                    std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vertex)
        return nullptr;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps what it needs; the shader objects go once it is linked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error = std::string(name) + " shaders do not link: " + ProgramLog(program);
        glDeleteProgram(program);
        return nullptr;
    }
    // From here the destructor frees the program. The constructor is private, so std::make_unique
    // could not call it.
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(program_);
}

} // namespace app
