/*
 * Each late update works out where the element would sit unmoved, finds the lowest visible banner
 * edge over that spot, and moves the element below it or back to its base.
 */
#include "game/ads/banner_clearance.h"

#include "packages/ads/banner_sdk.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

void BannerClearance::Start() {
    if (const auto* rt = GetComponent<engine::RectTransform>()) m_base = rt->AnchoredPosition();
}

void BannerClearance::LateUpdate() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt || !rt->LaidOut()) return;
    const engine::Rect r = rt->ScreenRect();
    const float units = rt->SizeDelta().y;
    if (units <= 0.f || r.Height() <= 0.f) return;
    const float scale = r.Height() / units;  // window pixels per layout unit
    // Where it sits unmoved (screen y grows downward, layout y upward).
    const float top = r.min.y - m_shift * scale;
    // Testing the unmoved place avoids flicker: tested where it sits now, a moved element would be
    // clear of the banner and jump back.
    const float bottom = r.max.y - m_shift * scale;
    float below = 0.f;
    for (const pkg::ads::BannerView* b : pkg::ads::BannerView::Live()) {
        if (!b || !b->Visible()) continue;
        const std::vector<float> s = b->ScreenRect();  // min x, min y, max x, max y
        if (s.size() < 4) continue;
        if (s[0] < r.max.x && s[2] > r.min.x && s[1] < bottom && s[3] > top) below = std::max(below, s[3]);
    }
    // With top 10, below 100, margin 8 and scale 2, the shift is (100 + 8 - 10) / 2 = 49 units.
    const float shift = below > 0.f ? std::max(0.f, (below + margin - top) / scale) : 0.f;
    if (shift == m_shift) return;
    m_shift = shift;
    rt->SetAnchoredPosition(m_base - glm::vec2(0.f, m_shift));
}
