/*
 * Turns a pair of GLSL bodies into a linked program. Build() puts the dialect's prelude in front
 * of both bodies, compiles them, links them and stores the id only when all of it worked, so a
 * failed build leaves the program invalid. Uniform locations are then looked up on demand and kept
 * until Release(). glUniform calls act on the program in use, so Use() has to come before Set().
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

namespace engine::gl {

std::string Prelude(Dialect d, const char* defines) {
    std::string s = d == Dialect::Es300 ? "#version 300 es\n"
                                          "precision highp float;\n"
                                          "precision highp int;\n"
                                          "precision highp sampler2D;\n"
                                          "precision highp sampler2DShadow;\n"
                                        : "#version 330 core\n";
    // The defines must end in a newline, since the #line directive after them needs a line of its
    // own.
    if (defines) s += defines;
    // Makes compiler messages count from the body's first line. Without it that line would be
    // number 6 in the ES dialect, or later with defines.
    s += "#line 1\n";
    return s;
}

static GLuint Compile(GLenum stage, const std::string& prelude, const char* body, std::string& log) {
    const GLuint s = glCreateShader(stage);
    const char* parts[2] = {prelude.c_str(), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::string text(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + text;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GlProgram::~GlProgram() { Release(); }

// The locations belong to the deleted program, so they are dropped with it.
void GlProgram::Release() {
    if (m_id) glDeleteProgram(m_id);
    m_id = 0;
    m_locations.clear();
}

bool GlProgram::Build(const ShaderSource& src, Dialect dialect, std::string* error) {
    Release();
    const std::string prelude = Prelude(dialect, src.defines);
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude, src.vertex, log);
    // Skipped when the vertex stage failed, so the log holds the first failure only.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, prelude, src.fragment, log) : 0;
    if (!vs || !fs) {
        // Compile() deletes a shader that fails, so only a good vertex shader can be left over
        // here.
        if (vs) glDeleteShader(vs);
        if (error) *error = std::string("shader '") + src.name + "' " + log;
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(p, sizeof text, nullptr, text);
        glDeleteProgram(p);
        if (error) *error = std::string("shader '") + src.name + "' link: " + text;
        return false;
    }
    m_id = p;
    return true;
}

GLint GlProgram::Location(const char* name) {
    auto it = m_locations.find(name);
    if (it != m_locations.end()) return it->second;
    const GLint loc = glGetUniformLocation(m_id, name);
    // A missing uniform is cached as -1 too, and GL silently ignores a write to location -1.
    m_locations.emplace(name, loc);
    return loc;
}

// A program that fails does not stop the rest, and each one is deleted at the end of its turn.
std::vector<std::string> CheckAllPrograms(Dialect dialect) {
    std::vector<std::string> errors;
    for (int i = 0; i < static_cast<int>(ProgramId::Count); ++i) {
        GlProgram p;
        std::string err;
        if (!p.Build(Source(static_cast<ProgramId>(i)), dialect, &err)) errors.push_back(err);
    }
    return errors;
}

}  // namespace engine::gl
