/*
 * Rains coloured strips over an area of the UI using a fixed pool of images. The first enable
 * creates the pieces, and each enable scatters them afresh. Update() moves, sways and spins them
 * on unscaled time and sends any that drop below the bottom back above the top.
 */
#include "game/match/hud/ui_confetti.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"

#include <cmath>

namespace {
constexpr glm::vec4 kColours[] = {engine::HexColor(0xFFC629), engine::HexColor(0xE8412C), engine::HexColor(0x46C756),
                                  engine::HexColor(0x2F8CFF), engine::HexColor(0xFF6FD8), engine::HexColor(0xFFFFFF)};
}

float UiConfetti::Rand(float a, float b) {
    m_seed = m_seed * 1664525u + 1013904223u;
    // The upper 24 bits of the seed fit a float exactly and give a fraction from 0 to just under
    // 1.
    return a + (b - a) * static_cast<float>(m_seed >> 8) / static_cast<float>(1u << 24);
}

void UiConfetti::Reset(Piece& p, bool anywhere) {
    // With an area height of 1000, a scattered piece starts between 0 and 1400, and a recycled one
    // between 1020 and 1200, out of view above the top.
    p.position = {Rand(0.f, area.x), anywhere ? Rand(0.f, area.y * 1.4f) : area.y + Rand(20.f, 200.f)};
    p.velocity = {Rand(-60.f, 60.f), -Rand(220.f, 420.f)};
    p.spin = Rand(-400.f, 400.f);
    p.angle = Rand(0.f, 360.f);
    p.phase = Rand(0.f, 6.28f);
}

void UiConfetti::OnEnable() {
    if (m_pieces.empty()) {
        for (int i = 0; i < pieces; ++i) {
            engine::Image* img = engine::CreateImage("Piece", gameObject(), kColours[i % 6]);
            // Falling pieces must not take pointer input from the widgets beneath them.
            img->raycastTarget = false;
            Piece p{engine::Ref<engine::RectTransform>(img->rectTransform()), {}, {}, 0.f, 0.f, 0.f};
            // Anchored to the parent's lower-left corner, so positions run from 0 up to the area's
            // size.
            p.rt->SetAnchors(glm::vec2(0.f), glm::vec2(0.f));
            p.rt->SetSizeDelta({Rand(14.f, 24.f), Rand(26.f, 40.f)});
            m_pieces.push_back(p);
        }
    }
    for (Piece& p : m_pieces) Reset(p, true);
    // Places the pieces right away instead of leaving them at their old positions until the next
    // update.
    Update();
}

void UiConfetti::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    m_time += dt;
    for (Piece& p : m_pieces) {
        engine::RectTransform* rt = p.rt.Get();
        if (!rt) continue;
        p.position += p.velocity * dt;
        p.position.x += std::sin(m_time * 3.f + p.phase) * 40.f * dt;
        p.angle += p.spin * dt;
        // The margin of 60 exceeds the longest strip, 40, so a piece is out of sight before it is
        // recycled.
        if (p.position.y < -60.f) Reset(p, false);
        rt->SetAnchoredPosition(p.position);
        // A strip turning over reads as a flutter: squash its width with the turn.
        rt->transform().SetLocalScale({std::fabs(std::cos(glm::radians(p.angle))) + 0.15f, 1.f, 1.f});
        rt->transform().SetLocalEulerAngles({0.f, 0.f, p.angle * 0.3f});
    }
}
