/*
 * Turns a sprite or a bare texture into quads and triangles for the painter. Image::Populate sets
 * the texture first, then takes one of three paths: up to nine quads for a sliced sprite with
 * borders, a triangle list for a partial fill, or else a single quad. Local y grows upwards while
 * texture v grows downwards, so each path pairs the bottom of the rectangle with the larger v.
 * Aspect fitting applies to the single quad and the fill, not to slicing.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec2 Sprite::SizePx() const {
    if (rect.z > 0.f && rect.w > 0.f) return {rect.z, rect.w};
    return texture ? glm::vec2(texture->width, texture->height) : glm::vec2(0.f);
}

// A region without a size falls back to the whole texture, as in SizePx. A 64x32 region at (64, 0)
// of a 256x128 texture gives u 0.25 to 0.5 and v 0 to 0.25.
glm::vec4 Sprite::Uv() const {
    if (!texture || texture->width <= 0 || texture->height <= 0 || rect.z <= 0.f || rect.w <= 0.f)
        return {0.f, 0.f, 1.f, 1.f};
    const float w = float(texture->width), h = float(texture->height);
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, glm::vec4 border, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->border = border;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

void Image::SetFillAmount(float v) { m_fillAmount = std::clamp(v, 0.f, 1.f); }

Rect Image::AspectRect(const Rect& rect) const {
    if (!preserveAspect || !m_sprite) return rect;
    const glm::vec2 sz = m_sprite->SizePx();
    // Both ratios and the pivot below divide by these sizes, so an empty sprite or rectangle is
    // returned unchanged.
    if (sz.x <= 0.f || sz.y <= 0.f || rect.Width() <= 0.f || rect.Height() <= 0.f) return rect;
    const float spriteRatio = sz.x / sz.y;
    const float rectRatio = rect.Width() / rect.Height();
    Rect r = rect;
    // Shrink one side, keeping the pivot (local origin) where it was.
    const glm::vec2 pivot = -rect.min / rect.Size();
    // A 2:1 sprite in a 100x100 rectangle gets h = 50. With the pivot in the centre it spans y -25
    // to 25, with the pivot on the bottom edge 0 to 50.
    if (spriteRatio > rectRatio) {
        const float h = rect.Width() / spriteRatio;
        r.min.y = rect.min.y + (rect.Height() - h) * pivot.y;
        r.max.y = r.min.y + h;
    } else {
        const float w = rect.Height() * spriteRatio;
        r.min.x = rect.min.x + (rect.Width() - w) * pivot.x;
        r.max.x = r.min.x + w;
    }
    return r;
}

namespace {

// A point on the square [-1,1]^2's edge in direction `deg`.
glm::vec2 SquareEdge(float deg) {
    const float r = glm::radians(deg);
    const glm::vec2 d(std::cos(r), std::sin(r));
    // Dividing by the larger component pushes the unit vector out to the square, so 45 degrees
    // lands on the corner (1, 1). That component is at least about 0.7, so it cannot be zero.
    return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

}  // namespace

// Both lists are cleared, then grow in step with three entries per triangle; an amount of 0 leaves
// them empty.
void Image::FillGeometry(const Rect& rect, glm::vec4 uv, FillMethod method, int origin, bool clockwise, float amount,
                         std::vector<glm::vec2>* positions, std::vector<glm::vec2>* uvs) {
    positions->clear();
    uvs->clear();
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f) return;
    // Local point to texture coordinates (v grows downwards, local y upwards).
    auto uvAt = [&](glm::vec2 p) {
        // The lower bound keeps a rectangle of zero width or height from dividing by zero.
        const glm::vec2 t = (p - rect.min) / glm::max(rect.Size(), glm::vec2(1e-9f));
        return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y);
    };
    auto tri = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        for (glm::vec2 p : {a, b, c}) {
            positions->push_back(p);
            uvs->push_back(uvAt(p));
        }
    };
    auto quad = [&](const Rect& r) {
        const glm::vec2 bl = r.min, br{r.max.x, r.min.y}, tr = r.max, tl{r.min.x, r.max.y};
        tri(bl, br, tr);
        tri(bl, tr, tl);
    };
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Rect r = rect;
        const int axis = method == FillMethod::Horizontal ? 0 : 1;
        // Only the rectangle is cut. uvAt still measures against the full one, so a half fill
        // shows half the picture instead of squeezing all of it.
        const float len = rect.Size()[axis] * amount;
        if (origin == 1)
            r.min[axis] = rect.max[axis] - len;
        else
            r.max[axis] = rect.min[axis] + len;
        quad(r);
        return;
    }
    // Radial 360: a fan from the centre, swept from the origin edge's middle. Angles are taken in
    // the rectangle's normalised square, so a quarter fill is a quarter whatever the aspect.
    static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.f : 1.f;
    const float sweep = amount * 360.f;
    // Offsets are degrees swept from the start. Each corner inside the sweep needs its own vertex,
    // or a triangle would cut straight across it.
    std::vector<float> offsets{0.f};
    for (float corner : {45.f, 135.f, 225.f, 315.f}) {
        // Adding 720 keeps the argument positive, since fmod keeps the sign of its input.
        // Clockwise from the bottom, the 225 degree corner gives -315 + 720 = 405, so 45.
        const float off = std::fmod(dir * (corner - start) + 720.f, 360.f);
        if (off > 0.f && off < sweep) offsets.push_back(off);
    }
    // A clockwise sweep meets the corners in the reverse order, and the fan needs neighbouring
    // offsets side by side. A quarter from the bottom ends up as 0, 45, 90: two triangles.
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(sweep);
    const glm::vec2 c = rect.Center(), half = rect.Size() * 0.5f;
    auto at = [&](float off) { return c + SquareEdge(start + dir * off) * half; };
    for (size_t i = 0; i + 1 < offsets.size(); ++i) tri(c, at(offsets[i]), at(offsets[i + 1]));
}

// Needs a sprite, which Populate has checked.
void Image::PopulateSliced(UiPainter& p, const Rect& rect) {
    const Sprite& s = *m_sprite;
    const glm::vec2 texSize = s.texture ? glm::vec2(s.texture->width, s.texture->height) : glm::vec2(1.f);
    const float unitsPerPx = 1.f / std::max(1e-6f, s.pixelsPerUnit * pixelsPerUnitMultiplier);
    glm::vec4 b = s.border * unitsPerPx;  // left, bottom, right, top in local units
    // Borders larger than the rectangle shrink together.
    const float fx = b.x + b.z > rect.Width() && b.x + b.z > 0.f ? rect.Width() / (b.x + b.z) : 1.f;
    const float fy = b.y + b.w > rect.Height() && b.y + b.w > 0.f ? rect.Height() / (b.y + b.w) : 1.f;
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves no room for
    // the middle column.
    b.x *= fx;
    b.z *= fx;
    b.y *= fy;
    b.w *= fy;
    const glm::vec4 uv = s.Uv();
    const float xs[4] = {rect.min.x, rect.min.x + b.x, rect.max.x - b.z, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + b.y, rect.max.y - b.w, rect.max.y};
    // Texture coordinates use the unscaled border, so a shrunken border still shows its whole
    // strip of the texture.
    const float us[4] = {uv.x, uv.x + s.border.x / texSize.x, uv.z - s.border.z / texSize.x, uv.z};
    const float vs[4] = {uv.w, uv.w - s.border.y / texSize.y, uv.y + s.border.w / texSize.y, uv.y};  // bottom to top
    const glm::vec4 color = DrawColor();
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // A border of 0 gives an empty row or column, which is skipped.
            if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) continue;
            // vs runs from bottom to top, so the upper edge j + 1 supplies the first v.
            p.Quad(Rect{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {us[i], vs[j + 1], us[i + 1], vs[j]}, color);
        }
    }
}

void Image::Populate(UiPainter& p, const Rect& rect) {
    p.SetTexture(m_sprite ? m_sprite->texture : nullptr);
    const glm::vec4 uv = m_sprite ? m_sprite->Uv() : glm::vec4(0.f, 0.f, 1.f, 1.f);
    if (type == ImageType::Sliced && m_sprite && m_sprite->border != glm::vec4(0.f)) {
        PopulateSliced(p, rect);
        return;
    }
    const Rect r = AspectRect(rect);
    if (type != ImageType::Filled || m_fillAmount >= 1.f) {
        p.Quad(r, uv, DrawColor());
        return;
    }
    std::vector<glm::vec2> pos, uvs;
    FillGeometry(r, uv, fillMethod, fillOrigin, fillClockwise, m_fillAmount, &pos, &uvs);
    // An empty list draws nothing; writing the test as i + 2 avoids unsigned wrap-around at size
    // 0.
    for (size_t i = 0; i + 2 < pos.size(); i += 3) p.Triangle(&pos[i], &uvs[i], DrawColor());
}

void RawImage::Populate(UiPainter& p, const Rect& rect) {
    p.SetTexture(m_texture);
    const float u0 = uvRect.x, u1 = uvRect.x + uvRect.z;
    // uvRect counts from the bottom, the painter's v from the top. The bottom quarter (y 0, height
    // 0.25) becomes v 0.75 to 1.
    const float vTop = 1.f - (uvRect.y + uvRect.w), vBottom = 1.f - uvRect.y;
    p.Quad(rect, {u0, vTop, u1, vBottom}, DrawColor());
}

}  // namespace engine
