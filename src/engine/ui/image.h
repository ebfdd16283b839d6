#pragma once
// Image: a colour or a sprite, simple, nine-sliced or filled (horizontal, vertical, radial 360).
// RawImage: a whole texture (for instance a picture decoded from downloaded bytes).
#include "engine/ui/graphic.h"

#include <memory>

namespace engine {

// A region of a texture with optional nine-slice borders.
struct Sprite {
    std::shared_ptr<Texture> texture;
    glm::vec4 rect{0.f};    // x, y, width, height in texture pixels, top-left origin; 0 size: whole texture
    glm::vec4 border{0.f};  // left, bottom, right, top, in sprite pixels
    float pixelsPerUnit = 1.f;  // sprite pixels per canvas unit, for slice borders

    glm::vec2 SizePx() const;
    glm::vec4 Uv() const;  // u0, v0 (top-left), u1, v1 (bottom-right)
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, glm::vec4 border = glm::vec4(0.f),
                                          float pixelsPerUnit = 1.f);
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin per method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum FillOrigin : int { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };
enum Origin360 : int { kOrigin360Bottom = 0, kOrigin360Right = 1, kOrigin360Top = 2, kOrigin360Left = 3 };

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { m_sprite = std::move(s); }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float v);

    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;  // sliced: draw the middle
    float pixelsPerUnitMultiplier = 1.f;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    void Populate(UiPainter& painter, const Rect& rect) override;

    // The filled region of `rect` as triangles in local space (exposed for tests and effects).
    static void FillGeometry(const Rect& rect, glm::vec4 uv, FillMethod method, int origin, bool clockwise,
                             float amount, std::vector<glm::vec2>* positions, std::vector<glm::vec2>* uvs);

private:
    Rect AspectRect(const Rect& rect) const;
    void PopulateSliced(UiPainter& painter, const Rect& rect);

    std::shared_ptr<Sprite> m_sprite;
    float m_fillAmount = 1.f;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture> t) { m_texture = std::move(t); }
    // x, y, width, height in 0..1 with (0,0) the bottom-left of the texture.
    glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};

    void Populate(UiPainter& painter, const Rect& rect) override;

private:
    std::shared_ptr<Texture> m_texture;
};

}  // namespace engine
