#pragma once
// How a surface looks: which shader, base colour and texture, emission and glossiness, and named
// float/colour properties ("_Rotation" on the sky, for example) that shaders read.
#include "engine/render/ui_draw_list.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace engine {

enum class ShaderKind {
    Lit,    // sun, hemisphere ambient, shadows, fog
    Unlit,  // colour times texture, fog
    Sky,    // procedural sky drawn behind everything (see sky.h)
};

enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, glm::vec4 color = glm::vec4(1.f))
        : shader(shader), color(color) {}

    std::string name;
    ShaderKind shader;
    glm::vec4 color;                   // base colour (alpha used by Transparent)
    std::shared_ptr<Texture> texture;  // null: plain colour
    glm::vec2 textureTiling{1.f};
    glm::vec3 emission{0.f};           // added after lighting, unaffected by shadow and fog
    float glossiness = 0.3f;           // 0 matte, 1 tight bright highlight
    BlendMode blend = BlendMode::Opaque;

    // Named properties. "_Color", "_EmissionColor" and "_Glossiness" reach the fields above.
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name, float fallback = 0.f) const;
    bool HasFloat(const std::string& name) const;
    void SetColor(const std::string& name, const glm::vec4& c);
    glm::vec4 GetColor(const std::string& name, const glm::vec4& fallback = glm::vec4(0.f)) const;
    bool HasColor(const std::string& name) const;

    bool IsTransparent() const { return blend != BlendMode::Opaque; }
    // A copy with its own identity (what a renderer's own material instance is made from).
    std::shared_ptr<Material> Clone() const;
    // Stable per material for sorting draws; changes never.
    uint32_t SortId() const { return m_sortId; }

private:
    std::map<std::string, float> m_floats;
    std::map<std::string, glm::vec4> m_colors;
    uint32_t m_sortId = NextSortId();
    static uint32_t NextSortId();
};

using MaterialPtr = std::shared_ptr<Material>;

// A lit material of one colour.
MaterialPtr MakeLitMaterial(const glm::vec4& color, float glossiness = 0.3f);

}  // namespace engine
