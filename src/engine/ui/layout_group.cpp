/*
 * Stacks the active children along one axis. ContentLength adds up their scaled sizes, FitSize
 * turns that sum into this object's own size, and Arrange walks a cursor over the same children to
 * set their anchors and positions. FitSize has to run before the rectangle passed to Arrange is
 * computed, or the new length is not seen.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"

#include <vector>

namespace engine {
namespace {

std::vector<RectTransform*> LaidChildren(const GameObject* g) {
    std::vector<RectTransform*> out;
    for (Transform* t : g->transform().Children()) {
        GameObject* c = t->gameObject();
        if (!c->ActiveSelf()) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// SizeDelta is the full size only while both anchors coincide, which Arrange enforces. The
// absolute value gives a mirrored child positive room.
glm::vec2 ScaledSize(const RectTransform* rt) {
    return rt->SizeDelta() * glm::abs(glm::vec2(rt->transform().LocalScale()));
}

}  // namespace

float LayoutGroup::ContentLength() const {
    const int a = static_cast<int>(axis);
    const auto kids = LaidChildren(gameObject());
    float len = a == 0 ? padding.x + padding.z : padding.y + padding.w;
    for (size_t i = 0; i < kids.size(); ++i) len += ScaledSize(kids[i])[a] + (i > 0 ? spacing : 0.f);
    return len;
}

void LayoutGroup::FitSize(const Rect& parentRect) {
    if (!fitContent) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const int a = static_cast<int>(axis);
    glm::vec2 sd = rt->SizeDelta();
    // Anchors that span the parent already contribute length, so only the difference is stored:
    // content of 500 in a stretched parent of 300 gives 200.
    sd[a] = ContentLength() - parentRect.Size()[a] * (rt->AnchorMax()[a] - rt->AnchorMin()[a]);
    rt->SetSizeDelta(sd);
}

void LayoutGroup::Arrange(const Rect& own) {
    const int a = static_cast<int>(axis), b = 1 - a;
    const auto kids = LaidChildren(gameObject());
    const int al = static_cast<int>(childAlignment);
    const int col = al % 3, row = al / 3;  // col: left/centre/right, row: upper/middle/lower
    // Where the run starts along the axis, and where children sit across it (0..1 of the rect).
    const float length = ContentLength();
    const float lead = a == 0 ? padding.x : padding.w;  // left, or top for a column
    const float avail = own.Size()[a];
    const int mainPlace = a == 0 ? col : row;
    float start = lead;
    // The length includes both paddings. With 200 available, length 140 and a leading padding of
    // 10, the centred run starts at 40 and the far-aligned one at 70.
    if (mainPlace == 1) start = lead + (avail - length) * 0.5f;
    if (mainPlace == 2) start = avail - length + lead;
    const float cross = a == 0 ? (row == 0 ? 1.f : row == 1 ? 0.5f : 0.f) : (col == 0 ? 0.f : col == 1 ? 0.5f : 1.f);
    float cursor = start;
    for (RectTransform* k : kids) {
        const glm::vec2 size = ScaledSize(k);
        const glm::vec2 pivot = k->Pivot();
        glm::vec2 anchor, pos;
        if (a == 0) {
            anchor = {0.f, cross};
            pos.x = cursor + size.x * pivot.x;
        } else {
            anchor = {cross, 1.f};
            // Columns run down from the top anchor, hence the minus: cursor 10, height 40 and
            // pivot 0.5 give -30.
            pos.y = -(cursor + size.y * (1.f - pivot.y));
        }
        // Across: flush with the padded edge (or centred).
        const float padLo = a == 0 ? padding.y : padding.x, padHi = a == 0 ? padding.w : padding.z;
        if (cross == 1.f) pos[b] = -padHi - size[b] * (1.f - pivot[b]);
        else if (cross == 0.f) pos[b] = padLo + size[b] * pivot[b];
        else pos[b] = (padLo - padHi) * 0.5f + (pivot[b] - 0.5f) * size[b];
        k->SetAnchors(anchor, anchor);
        k->SetAnchoredPosition(pos);
        cursor += size[a] + spacing;
    }
}

}  // namespace engine
