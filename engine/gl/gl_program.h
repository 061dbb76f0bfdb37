#pragma once
// A linked GLSL program with its uniform locations looked up once. Needs a current context.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace lantern {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with `error` (the stage and the driver's log) on failure.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    GLuint Id() const { return m_program; }
    void Use() const { glUseProgram(m_program); }
    /// The location of a uniform (-1 when the program has none of that name: setting it is a
    /// no-op, which lets one material path serve programs that ignore some inputs).
    GLint Uniform(const char* name);

private:
    GLuint m_program = 0;
    std::unordered_map<std::string, GLint> m_uniforms;
};

}  // namespace lantern
