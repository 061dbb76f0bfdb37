/*
 * Builds a GLSL program from two sources and remembers its uniform locations by name. Each stage
 * is compiled by a helper that returns 0 and fills the log on failure, and Build turns that log
 * into a message naming the shader and stage. The object's own program is replaced only after a
 * successful link, so a failed rebuild leaves the previous one usable.
 */
#include "engine/gl/gl_program.h"

#include <vector>

namespace lantern {

namespace {
GLuint Compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char is reserved, so reading the text as a C string works even with
        // an empty log.
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string("shader '") + name + "', vertex stage: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string("shader '") + name + "', fragment stage: " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots are fixed for every program: 0 position, 1 normal, 2 uv, 3 smooth normal
    // (meshes); 0 position, 1 uv, 2 colour (UI).
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them when the program
    // is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, text.data());
        glDeleteProgram(program);
        error = std::string("shader '") + name + "', link: " + text.data();
        return false;
    }
    if (m_program) glDeleteProgram(m_program);
    m_program = program;
    // Locations belong to one linked program and may differ in the new one.
    m_uniforms.clear();
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(m_program, name);
    // A result of -1 is cached too, so absent names are not asked of the driver again.
    m_uniforms.emplace(name, location);
    return location;
}

}  // namespace lantern
