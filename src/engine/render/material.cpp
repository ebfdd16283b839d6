/*
 * Lets material properties be read and set by name. Three special names lead to the plain fields,
 * so both ways of access agree; other names live in maps, and reading an unset one gives the
 * caller's fallback.
 */
#include "engine/render/material.h"

namespace engine {

uint32_t Material::NextSortId() {
    // The first id is 1. The counter has no lock, so materials must not be created on several
    // threads at once.
    static uint32_t next = 0;
    return ++next;
}

void Material::SetFloat(const std::string& n, float v) {
    if (n == "_Glossiness") glossiness = v;
    m_floats[n] = v;
}

float Material::GetFloat(const std::string& n, float fallback) const {
    if (n == "_Glossiness") return glossiness;
    auto it = m_floats.find(n);
    return it == m_floats.end() ? fallback : it->second;
}

bool Material::HasFloat(const std::string& n) const { return n == "_Glossiness" || m_floats.count(n) > 0; }

void Material::SetColor(const std::string& n, const glm::vec4& c) {
    if (n == "_Color") {
        color = c;
    } else if (n == "_EmissionColor") {
        // Alpha is dropped; GetColor reports it as 1.
        emission = glm::vec3(c);
    } else {
        m_colors[n] = c;
    }
}

glm::vec4 Material::GetColor(const std::string& n, const glm::vec4& fallback) const {
    if (n == "_Color") return color;
    if (n == "_EmissionColor") return glm::vec4(emission, 1.f);
    auto it = m_colors.find(n);
    return it == m_colors.end() ? fallback : it->second;
}

bool Material::HasColor(const std::string& n) const {
    return n == "_Color" || n == "_EmissionColor" || m_colors.count(n) > 0;
}

MaterialPtr Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // Copying also copied m_sortId, so the clone needs a new one.
    m->m_sortId = NextSortId();
    return m;
}

MaterialPtr MakeLitMaterial(const glm::vec4& color, float glossiness) {
    auto m = std::make_shared<Material>(ShaderKind::Lit, color);
    m->glossiness = glossiness;
    return m;
}

}  // namespace engine
