#pragma once
// A linked GLSL program built for one dialect, with cached uniform locations.
#include "engine/render/gl/shader_sources.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

enum class Dialect { Desktop330, Es300 };

// The version line and precision qualifiers for a dialect, then the extra defines.
std::string Prelude(Dialect d, const char* defines);

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's log in `error` (prefixed by the program's name).
    bool Build(const ShaderSource& src, Dialect dialect, std::string* error);
    void Release();
    bool Valid() const { return m_id != 0; }
    GLuint Id() const { return m_id; }
    void Use() const { glUseProgram(m_id); }

    GLint Location(const char* name);
    void Set(const char* name, float v) { glUniform1f(Location(name), v); }
    void Set(const char* name, int v) { glUniform1i(Location(name), v); }
    void Set(const char* name, const glm::vec2& v) { glUniform2f(Location(name), v.x, v.y); }
    void Set(const char* name, const glm::vec3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
    void Set(const char* name, const glm::vec4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint m_id = 0;
    // Keyed by the name's address: callers pass string literals, so lookups never allocate.
    std::unordered_map<const char*, GLint> m_locations;
};

// Compiles every program of shader_sources.h for `dialect` in the current context; the errors.
std::vector<std::string> CheckAllPrograms(Dialect dialect);

}  // namespace engine::gl
