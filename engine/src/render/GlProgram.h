#pragma once

#include <map>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace engine {

// A linked shader program and its uniform locations, looked up once per name.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; `defines` are lines put after the version line ("#define LIT\n").
    // False, with the compiler's log under "RENDER", when that fails.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string_view defines = {});
    [[nodiscard]] bool Valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    // -1 for a uniform the program does not have (or that the compiler removed).
    [[nodiscard]] GLint Uniform(const std::string& name);

private:
    GLuint id_ = 0;
    std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace engine
