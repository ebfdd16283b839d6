/*
 * Paints ad pictures pixel by pixel from signed distance shapes and keeps the results in a
 * PictureCache slot of the engine context. CreativePicture clamps the size, looks for a stored
 * picture and calls Paint on a miss. Paint asks Emblem for the distance at each pixel, and Smooth
 * turns that distance into coverage. Without a context nothing is stored, so each call paints
 * anew. Callers share the stored texture with the cache, so writing to its pixels changes what
 * later callers get.
 */
#include "packages/ads/creative_art.h"

#include "engine/core/context.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/sprite_factory.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace pkg::ads {

namespace {

// Turns a distance in pixels into coverage with an edge one pixel wide: -0.5 or less gives 1, 0
// gives 0.5, and 0.5 or more gives 0.
float Smooth(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

// Signed distance of the emblem, in pixels, around `c` with radius `r`.
float Emblem(const std::string& art, glm::vec2 p, glm::vec2 c, float r) {
    if (art == "wheel") {
        const float ring = std::abs(glm::length(p - c) - r * 0.78f) - r * 0.2f;
        const glm::vec2 d = p - c;
        const float a = std::atan2(d.y, d.x);
        // sin(3a) is zero at six angles, 60 degrees apart, which makes six spokes. The max below
        // cuts them at 0.7 r, inside the ring's band of 0.58 r to 0.98 r, so they join it without
        // poking out.
        const float spoke = std::abs(std::sin(a * 3.f)) * glm::length(d) - r * 0.08f;
        const float hub = glm::length(d) - r * 0.22f;
        return std::min({ring, std::max(spoke, glm::length(d) - r * 0.7f), hub});
    }
    // Distance to the segment a-b, less the half width w. The clamp on h holds the nearest point
    // between the ends, which rounds them. The ends must differ, or the division is 0 / 0.
    auto bar = [&](glm::vec2 a, glm::vec2 b, float w) {
        const glm::vec2 pa = p - a, ba = b - a;
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
        return glm::length(pa - ba * h) - w;
    };
    if (art == "bolt") {
        // A zig-zag of three strokes, rows running downwards.
        const glm::vec2 a = c + glm::vec2(r * 0.4f, -r), b = c + glm::vec2(-r * 0.3f, r * 0.08f);
        // d and e are b and a mirrored through c, so the bolt looks the same after half a turn.
        const glm::vec2 d = c + glm::vec2(r * 0.3f, -r * 0.08f), e = c + glm::vec2(-r * 0.4f, r);
        return std::min({bar(a, b, r * 0.13f), bar(b, d, r * 0.13f), bar(d, e, r * 0.13f)});
    }
    if (art == "flame") {
        // Three tongues, narrow at the top (rows run downwards).
        auto tongue = [&](glm::vec2 at, float size) {
            const glm::vec2 d = (p - at) / size;
            // The factor on x is 2.4 at d.y = -1 and 0.6 at d.y = 1, and a larger factor squeezes
            // the shape. Multiplying by size brings the result back to pixels, as Smooth expects.
            return (glm::length(glm::vec2(d.x * (1.5f - d.y * 0.9f), d.y * 0.62f)) - 0.62f) * size;
        };
        return std::min({tongue(c, r), tongue(c + glm::vec2(-r * 0.55f, r * 0.35f), r * 0.55f),
                         tongue(c + glm::vec2(r * 0.55f, r * 0.35f), r * 0.55f)});
    }
    // Any other art name, an unknown one included, gets a five-pointed star.
    return engine::SdStar(p, c, r, r * 0.45f, 5);
}

// Layers go on in a fixed order, each over the last: gradient, stripes, glow, shadow, emblem,
// corner darkening.
std::shared_ptr<engine::Texture> Paint(const Creative& cr, int w, int h) {
    auto t = std::make_shared<engine::Texture>();
    t->width = w;
    t->height = h;
    t->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    const glm::vec2 centre(w * 0.5f, h * 0.52f);
    // The shorter side sets the radius so the emblem fits wide and tall pictures alike: 640 x 324
    // gives r = 97.2.
    const float r = std::min(w, h) * 0.3f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            const float v = static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
            glm::vec3 col = glm::mix(cr.top, cr.bottom, v);
            // Speed stripes across the sky.
            const float stripe = std::fmod((p.x + p.y * 0.6f) / (std::min(w, h) * 0.12f), 2.f);
            // The pattern repeats every 2 units of 0.12 times the shorter side. With a shorter
            // side of 324 that is about 78 pixels across, of which about 14 are lightened.
            if (stripe < 0.35f) col = glm::mix(col, glm::vec3(1.f), 0.10f);
            // A soft glow behind the emblem.
            const float glow = std::exp(-glm::dot(p - centre, p - centre) / (r * r * 2.2f));
            col = glm::mix(col, cr.accent, 0.35f * glow);
            // Same shape moved by 0.06 r towards larger x and smaller y. It has to come before the
            // emblem, which covers all but its rim.
            const float shadow = Smooth(Emblem(cr.art, p - glm::vec2(r * 0.06f, -r * 0.06f), centre, r));
            col = glm::mix(col, glm::vec3(0.f), 0.35f * shadow);
            col = glm::mix(col, cr.accent, Smooth(Emblem(cr.art, p, centre, r)));
            // Darker corners frame the picture.
            const glm::vec2 q = (p / glm::vec2(w, h)) - 0.5f;
            // dot(q, q) is 0 in the middle and near 0.5 at the corners, which keep about 0.775 of
            // their brightness.
            col *= 1.f - 0.45f * glm::dot(q, q);
            uint8_t* px = &t->rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4u];
            // The clamp comes before the cast because converting an out-of-range float to uint8_t
            // is undefined; adding 0.5 rounds to the nearest step.
            for (int i = 0; i < 3; ++i) px[i] = static_cast<uint8_t>(std::clamp(col[i], 0.f, 1.f) * 255.f + 0.5f);
            px[3] = 255;
        }
    }
    return t;
}

// Per engine, so a new renderer never meets a texture another one uploaded.
struct PictureCache {
    std::map<std::tuple<std::string, std::string, int, int>, std::shared_ptr<engine::Texture>> pictures;
    std::shared_ptr<engine::Texture> icon;
};

}  // namespace

std::shared_ptr<engine::Texture> CreativePicture(const Creative& c, int width, int height) {
    engine::Context* ctx = engine::Context::TryGet();
    if (!ctx) return Paint(c, std::clamp(width, 8, 1024), std::clamp(height, 8, 1024));
    auto& cache = ctx->Slot<PictureCache>().pictures;
    width = std::clamp(width, 8, 1024);
    height = std::clamp(height, 8, 1024);
    // Built from the clamped size, so requests 1024 and 2000 wide share one entry. The colours are
    // not part of the key, so one id and emblem stand for one palette.
    auto key = std::make_tuple(c.id, c.art, width, height);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto t = Paint(c, width, height);
    cache.emplace(key, t);
    return t;
}

std::shared_ptr<engine::Texture> AdChoicesIcon() {
    engine::Context* ctx = engine::Context::TryGet();
    std::shared_ptr<engine::Texture> made;
    // Refers to the context's slot when there is one, else to the local pointer, so the assignment
    // below either fills the cache or serves this call alone.
    std::shared_ptr<engine::Texture>& icon = ctx ? ctx->Slot<PictureCache>().icon : made;
    if (icon) return icon;
    // A ring between radii 11 and 15, with a dot at y = 9.5 and a round-ended stem from y = 14 to
    // 23 inside it.
    icon = engine::RasterizeShape(32, 32, [](glm::vec2 p) {
        const float ring = std::abs(engine::SdCircle(p, {16.f, 16.f}, 13.f)) - 2.f;
        const float dot = engine::SdCircle(p, {16.f, 9.5f}, 2.4f);
        const glm::vec2 a(16.f, 14.f), b(16.f, 23.f);
        const glm::vec2 pa = p - a, ba = b - a;
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
        const float stem = glm::length(pa - ba * h) - 2.2f;
        return std::min({ring, dot, stem});
    });
    return icon;
}

}  // namespace pkg::ads
