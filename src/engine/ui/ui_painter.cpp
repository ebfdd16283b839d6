/*
 * Turns local-space quads and triangles into window-pixel vertices, indices and batches in a
 * shared draw list. BeginElement stores the matrix, alpha and clip that later shape calls use and
 * drops the texture, so a texture has to be set after it. Each shape is faded, transformed and
 * tested against the clip before PrepareBatch picks the batch that receives its indices.
 */
#include "engine/ui/ui_painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::u8vec4 ToColor8(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.f), glm::vec4(1.f));
    return glm::u8vec4(glm::round(c * 255.f));
}

void UiPainter::BeginElement(const glm::mat3& localToScreen, float alpha, const std::optional<glm::ivec4>& clip) {
    m_toScreen = localToScreen;
    m_alpha = alpha;
    m_clip = clip;
    // Without this reset an untextured element would draw with the texture of the element before
    // it.
    m_texture.reset();
    // The first two matrix columns are the local x and y unit vectors in pixels, so their lengths
    // give the scale even when rotated; scales of 2 and 3 store 3.
    const float sx = glm::length(glm::vec2(localToScreen[0]));
    const float sy = glm::length(glm::vec2(localToScreen[1]));
    m_pixelsPerUnit = std::max(sx, sy);
}

// Tests the bounding box of the points, so a rotated shape near a clip corner may be kept though
// none of it shows.
bool UiPainter::Culled(const glm::vec2* s, int n) const {
    if (!m_clip) return false;
    glm::vec2 lo = s[0], hi = s[0];
    for (int i = 1; i < n; ++i) {
        lo = glm::min(lo, s[i]);
        hi = glm::max(hi, s[i]);
    }
    const glm::ivec4& c = *m_clip;
    // The clip is x, y, width, height, and touching counts as outside: with x 10 and width 20, a
    // shape starting at 30 is culled.
    return hi.x <= float(c.x) || lo.x >= float(c.x + c.z) || hi.y <= float(c.y) || lo.y >= float(c.y + c.w);
}

void UiPainter::PrepareBatch() {
    auto& b = m_list.batches;
    const bool clip = m_clip.has_value();
    const glm::ivec4 rect = clip ? *m_clip : glm::ivec4(0);
    // Only the last batch may grow: its indices are one contiguous run, and joining an earlier
    // batch would change the draw order. The clip flag is compared too, because an unclipped batch
    // also stores a zero rectangle.
    if (!b.empty() && b.back().texture == m_texture && b.back().clip == clip && b.back().clipRect == rect) return;
    UiBatch nb;
    nb.texture = m_texture;
    nb.firstIndex = static_cast<uint32_t>(m_list.indices.size());
    nb.clip = clip;
    nb.clipRect = rect;
    b.push_back(nb);
}

uint32_t UiPainter::AddVertex(glm::vec2 screen, glm::vec2 uv, glm::u8vec4 c) {
    m_list.vertices.push_back({screen, uv, c});
    return static_cast<uint32_t>(m_list.vertices.size() - 1);
}

void UiPainter::Quad(const Rect& r, glm::vec4 uv, glm::vec4 color) {
    const glm::vec2 pos[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    // Local y points up while uv.y belongs to the top edge, so the bottom corners, which come
    // first, take uv.w.
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    Quad(pos, uvs, color);
}

void UiPainter::Quad(const glm::vec2 pos[4], const glm::vec2 uv[4], glm::vec4 color) {
    color.a *= m_alpha;
    if (color.a <= 0.f) return;
    glm::vec2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = UiApply(m_toScreen, pos[i]);
    if (Culled(s, 4)) {
        ++m_culled;
        return;
    }
    PrepareBatch();
    const glm::u8vec4 c = ToColor8(color);
    // Taken before the resize, so it is the index of the first new vertex. The pointers are
    // fetched after each resize, which may move the storage.
    const auto base = static_cast<uint32_t>(m_list.vertices.size());
    m_list.vertices.resize(base + 4);
    UiVertex* v = &m_list.vertices[base];
    for (int i = 0; i < 4; ++i) v[i] = {s[i], uv[i], c};
    const size_t ib = m_list.indices.size();
    m_list.indices.resize(ib + 6);
    uint32_t* idx = &m_list.indices[ib];
    idx[0] = base;
    idx[1] = base + 1;
    idx[2] = base + 2;
    idx[3] = base;
    idx[4] = base + 2;
    idx[5] = base + 3;
    m_list.batches.back().indexCount += 6;
}

void UiPainter::Triangle(const glm::vec2 pos[3], const glm::vec2 uv[3], glm::vec4 color) {
    color.a *= m_alpha;
    if (color.a <= 0.f) return;
    glm::vec2 s[3];
    for (int i = 0; i < 3; ++i) s[i] = UiApply(m_toScreen, pos[i]);
    if (Culled(s, 3)) {
        ++m_culled;
        return;
    }
    PrepareBatch();
    const glm::u8vec4 c = ToColor8(color);
    for (int i = 0; i < 3; ++i) m_list.indices.push_back(AddVertex(s[i], uv[i], c));
    m_list.batches.back().indexCount += 3;
}

}  // namespace engine
