#include "content/gameplay/enemy_look.h"

#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

PartDef Part(const char* name, const glm::vec3& size, const glm::vec3& offset, const char* colour, bool glow) {
    PartDef p;
    p.name = name;
    p.kind = PartKind::Box;
    p.size = size;
    p.offset = offset;
    p.color = colour;
    p.glow = glow;
    return p;
}

// The roof: the highest top among the parts broad enough to carry a bar (a cab, a hull, a roll
// cage), else the chassis.
void RoofOf(const BodyDef& body, float& top, float& z, float& width) {
    top = body.height * 0.5f;
    z = 0.f;
    width = body.width;
    for (const PartDef& p : body.parts) {
        if (p.kind == PartKind::Cylinder || p.size.x < body.width * 0.45f || p.size.z < 0.4f) continue;
        if (std::abs(p.rotation.x) + std::abs(p.rotation.z) > 20.f) continue;  // a sloped plate, not a roof
        const float t = p.offset.y + p.size.y * 0.5f;
        if (t > top) {
            top = t;
            z = p.offset.z;
            width = p.size.x;
        }
    }
}

// The highest point of any part of the body (the corners of its box, turned as it is).
float HighestPoint(const BodyDef& body) {
    float top = body.height * 0.5f;
    for (const PartDef& p : body.parts) {
        const glm::quat q = engine::EulerToQuat(p.rotation);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? 0.5f : -0.5f) * p.size.y,
                                   (i & 4 ? 0.5f : -0.5f) * p.size.z);
            top = std::max(top, p.offset.y + (q * corner).y);
        }
    }
    return top;
}

}  // namespace

EnemyMarks MarkAsEnemy(const BodyDef& body, const Palette& palette, bool boss) {
    EnemyMarks m{body, palette};
    const Color hostile = boss ? Color(0.07f, 0.06f, 0.06f) : Color(0.30f, 0.05f, 0.05f);
    const Color mark = boss ? Color(1.f, 0.70f, 0.05f) : Color(1.f, 0.10f, 0.08f);
    const Color stripe = boss ? Color(1.f, 0.78f, 0.2f) : Color(0.95f, 0.12f, 0.08f);
    // The scheme: the car keeps a hint of its own colour under the hostile one.
    if (auto it = m.palette.find("body"); it != m.palette.end()) it->second = Mix(it->second, hostile, boss ? 0.65f : 0.6f);
    if (auto it = m.palette.find("trim"); it != m.palette.end())
        it->second = boss ? Mix(it->second, mark, 0.5f) : Mix(it->second, Color(0.08f), 0.6f);
    m.palette[kEnemyMarkKey] = mark;
    m.palette[kEnemyStripeKey] = stripe;

    float top = 0.f, z = 0.f, roofWidth = 0.f;
    RoofOf(body, top, z, roofWidth);
    const float barWidth = std::min(roofWidth, body.width) * (boss ? 1.f : 0.85f);
    const float barHeight = boss ? 0.3f : 0.26f;
    // Above everything else on the car (stacks, cages, spikes), on posts when it has to stand off
    // the roof, so nothing hides it from any side.
    const float base = std::max(top, HighestPoint(body) - barHeight * 0.4f);
    if (base > top + 0.05f)
        for (float side : {-1.f, 1.f})
            m.body.parts.push_back(Part("mark_light_bar_post", {0.08f, base - top, 0.08f},
                                        {side * barWidth * 0.35f, (top + base) * 0.5f, z}, "trim", false));
    m.body.parts.push_back(Part("mark_light_bar", {barWidth, barHeight, 0.5f}, {0.f, base + barHeight * 0.5f, z},
                                kEnemyMarkKey, true));
    // A dark base under the lamps, so the bar reads against a sky as well as against sand.
    m.body.parts.push_back(Part("mark_light_bar_base", {barWidth + 0.12f, 0.06f, 0.58f}, {0.f, base + 0.01f, z}, "trim",
                                false));
    if (boss)
        for (float side : {-1.f, 1.f})
            m.body.parts.push_back(Part("mark_beacon", {0.26f, 0.42f, 0.26f},
                                        {side * barWidth * 0.5f, base + barHeight + 0.21f, z}, kEnemyMarkKey, true));
    // Stripes down both flanks of the chassis.
    const float stripeHeight = boss ? 0.28f : 0.22f;
    for (float side : {-1.f, 1.f})
        m.body.parts.push_back(Part("mark_stripe", {0.04f, stripeHeight, body.length * 0.86f},
                                    {side * (body.width * 0.5f + 0.02f), body.height * 0.1f, 0.f}, kEnemyStripeKey,
                                    true));
    return m;
}

}  // namespace content
