#include "src/render/GlProgram.h"

#include <string>
#include <vector>

#include "engine/debug/Log.h"

namespace engine {

namespace {
GLuint Compile(std::string_view name, GLenum stage, std::string_view source, std::string_view defines) {
    // The version line must come first: the defines go right after it.
    const std::size_t lineEnd = source.find('\n');
    // With "#version 330\nvoid main..." lineEnd is 12, so the first 13 characters, newline
    // included, come before the defines. In a source without a newline, npos + 1 wraps to 0 and
    // the defines land in front of everything.
    const std::string text =
        std::string(source.substr(0, lineEnd + 1)) + std::string(defines) + std::string(source.substr(lineEnd + 1));
    const GLuint shader = glCreateShader(stage);
    const char* pointer = text.c_str();
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is a valid C string even when the driver reports no
    // log.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Log::Error("RENDER", std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string_view defines) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource, defines);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("RENDER", std::string(name) + " shader does not link: " + log);
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    uniforms_.clear();
    return true;
}

GLint GlProgram::Uniform(const std::string& name) {
    if (const auto found = uniforms_.find(name); found != uniforms_.end()) return found->second;
    const GLint location = glGetUniformLocation(id_, name.c_str());
    // A location of -1 is stored too, so asking again for an absent uniform costs no GL call.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine
