/*
 * Builds the looks of collectibles in code: painted textures, lit or glowing materials and simple
 * shapes are put together into a Look, returned as a fresh value on each call. Meshes and
 * materials held in function-local statics are made on the first call and then shared by pointer,
 * so editing one in place changes every Look that holds it. BuildPickup in pickup_templates.cpp
 * parents the decoration to the main part's object, so there its offsets, turns and scales are
 * relative to the main part.
 */
#include "content/gameplay/pickup_models.h"

#include "engine/render/mesh_shapes.h"
#include "engine/render/ui_draw_list.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace content::pickup_look {
namespace {

using engine::MakeLitMaterial;
using engine::MaterialPtr;
using engine::MeshPtr;
namespace Shapes = engine::Shapes;

// A small texture painted by a function of (u, v) in 0..1, v down.
std::shared_ptr<engine::Texture> Paint(int size, const std::function<glm::vec3(float, float)>& fn) {
    auto t = std::make_shared<engine::Texture>();
    t->width = t->height = size;
    t->rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at the texel's centre: at size 64, x = 0 gives u = 0.0078 and x = 63 gives
            // 0.992, so 0 and 1 are never passed. The clamp keeps a painter's overshoot from
            // leaving the byte range in the casts below.
            const glm::vec3 c = glm::clamp(fn((x + 0.5f) / size, (y + 0.5f) / size), 0.f, 1.f);
            uint8_t* p = &t->rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(c.r * 255.f);
            p[1] = static_cast<uint8_t>(c.g * 255.f);
            p[2] = static_cast<uint8_t>(c.b * 255.f);
            p[3] = 255;
        }
    return t;
}

MaterialPtr Textured(std::shared_ptr<engine::Texture> tex, float gloss, glm::vec3 emission = glm::vec3(0.f)) {
    auto m = MakeLitMaterial(glm::vec4(1.f), gloss);
    m->texture = std::move(tex);
    m->emission = emission;
    return m;
}

MaterialPtr Lit(glm::vec3 c, float gloss, glm::vec3 emission = glm::vec3(0.f)) {
    auto m = MakeLitMaterial(glm::vec4(c, 1.f), gloss);
    m->emission = emission;
    return m;
}

MaterialPtr Glow(glm::vec3 c) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, glm::vec4(c, 1.f));
    // Additive light can only brighten what lies behind it, so a darker colour gives a fainter
    // glow, not a darker surface.
    m->blend = engine::BlendMode::Additive;
    m->emission = c;
    return m;
}

// A flat triangle pointing +X in the XY plane, seen from -Z (the front of the TV).
MeshPtr PlaySign(float size) {
    auto m = std::make_shared<engine::Mesh>();
    const float h = size * 0.5f;
    const glm::vec3 n{0.f, 0.f, -1.f};
    // The back edge is at -0.8h and the tip at +h, so the centroid falls left of the origin: for
    // size 0.36 it is x = -0.036, which VideoItem offsets by 0.03.
    const uint32_t a = m->AddVertex({-h * 0.8f, h, 0.f}, n, {0.f, 0.f});
    const uint32_t b = m->AddVertex({h, 0.f, 0.f}, n, {1.f, 0.5f});
    const uint32_t c = m->AddVertex({-h * 0.8f, -h, 0.f}, n, {0.f, 1.f});
    m->AddTriangle(a, b, c);
    Shapes::FixWinding(*m);
    m->MarkChanged();
    return m;
}

Part P(MeshPtr mesh, MaterialPtr mat, glm::vec3 pos = glm::vec3(0.f), glm::vec3 euler = glm::vec3(0.f),
       glm::vec3 scale = glm::vec3(1.f)) {
    return Part{std::move(mesh), std::move(mat), pos, euler, scale};
}

const MaterialPtr& Brass() {
    static const MaterialPtr m = Lit({0.85f, 0.62f, 0.22f}, 0.85f, {0.12f, 0.08f, 0.02f});
    return m;
}
const MaterialPtr& Steel() {
    static const MaterialPtr m = Lit({0.75f, 0.77f, 0.8f}, 0.9f);
    return m;
}

}  // namespace

Look HealthKit() {
    static const MaterialPtr kit = Textured(Paint(64, [](float u, float v) {
        const float du = std::abs(u - 0.5f), dv = std::abs(v - 0.5f);
        // Two overlapping bars, each 0.24 wide and 0.68 long in texture units. They end 0.34 from
        // the centre, short of the rim at 0.44, so the two never meet.
        const bool cross = (du < 0.12f && dv < 0.34f) || (dv < 0.12f && du < 0.34f);
        const bool rim = std::max(du, dv) > 0.44f;
        if (cross) return glm::vec3(0.86f, 0.08f, 0.08f);
        return rim ? glm::vec3(0.8f, 0.8f, 0.82f) : glm::vec3(0.97f, 0.97f, 0.97f);
    }), 0.5f, {0.12f, 0.1f, 0.1f});
    static const MeshPtr box = Shapes::RoundedBox({0.9f, 0.65f, 0.9f}, 0.08f, 2);
    static const MeshPtr handle = Shapes::Torus(0.16f, 0.035f, 16, 8);
    Look l;
    l.main = P(box, kit);
    // The quarter turn about X stands the ring upright. Its lower half sinks into the case, whose
    // top is at 0.325, leaving an arch as the handle.
    l.decor = {P(handle, Lit({0.2f, 0.2f, 0.22f}, 0.4f), {0.f, 0.36f, 0.f}, {90.f, 0.f, 0.f})};
    l.glow = {1.f, 0.25f, 0.25f};
    return l;
}

Look BulletCrate() {
    static const MaterialPtr crate = Textured(Paint(64, [](float u, float v) {
        const bool band = std::abs(v - 0.5f) < 0.09f;
        const bool edge = u < 0.07f || u > 0.93f || v < 0.07f || v > 0.93f;
        const float grain = 0.04f * std::sin(u * 90.f);
        // Tested before the edge, so the yellow band runs unbroken to both sides of the face.
        if (band) return glm::vec3(0.95f, 0.78f, 0.15f);
        return edge ? glm::vec3(0.22f, 0.26f, 0.14f) : glm::vec3(0.34f + grain, 0.4f + grain, 0.2f);
    }), 0.25f);
    static const MeshPtr box = Shapes::Box({1.f, 0.55f, 0.7f});
    static const MeshPtr round = Shapes::Capsule(0.07f, 0.5f, 12, 4);
    Look l;
    l.main = P(box, crate);
    // Rounds sit at x = -0.3, -0.1, 0.1 and 0.3, turned to lie along Z. At y = 0.36 with radius
    // 0.07 they clear the lid at 0.275.
    for (int i = 0; i < 4; ++i)
        l.decor.push_back(P(round, Brass(), {-0.3f + 0.2f * i, 0.36f, 0.f}, {90.f, 0.f, 0.f}));
    l.glow = {1.f, 0.8f, 0.2f};
    return l;
}

Look MissilePack() {
    static const MeshPtr pod = Shapes::RoundedBox({0.9f, 0.35f, 1.1f}, 0.06f, 2);
    static const MeshPtr body = Shapes::Capsule(0.13f, 1.1f, 14, 4);
    static const MeshPtr nose = Shapes::Sphere(0.135f, 14, 8);
    static const MeshPtr fin = Shapes::Box({0.42f, 0.03f, 0.16f});
    static const MaterialPtr white = Lit({0.92f, 0.92f, 0.9f}, 0.6f);
    static const MaterialPtr red = Lit({0.85f, 0.1f, 0.06f}, 0.6f, {0.25f, 0.02f, 0.f});
    Look l;
    l.main = P(pod, Lit({0.26f, 0.32f, 0.2f}, 0.3f));
    // The bodies' undersides, at 0.3 - 0.13 = 0.17, dip just into the pod's top at 0.175, so no
    // gap shows. Each fin reaches 0.21 either side of its missile, leaving 0.02 between the pair.
    for (float x : {-0.22f, 0.22f}) {
        l.decor.push_back(P(body, white, {x, 0.3f, 0.f}, {90.f, 0.f, 0.f}));
        l.decor.push_back(P(nose, red, {x, 0.3f, 0.5f}));
        l.decor.push_back(P(fin, red, {x, 0.3f, -0.45f}));
    }
    l.glow = {1.f, 0.45f, 0.2f};
    return l;
}

Look NitroCan() {
    static const MaterialPtr can = Textured(Paint(64, [](float, float v) {
        if (std::abs(v - 0.5f) < 0.12f) return glm::vec3(0.95f, 0.95f, 1.f);
        // Reached only outside the white stripe, so red is left as a thin border from 0.12 to 0.16
        // on both sides. Swapping the two tests would paint the whole stripe red.
        if (std::abs(v - 0.5f) < 0.16f) return glm::vec3(0.9f, 0.2f, 0.1f);
        return glm::vec3(0.1f, 0.3f, 0.95f);
    }), 0.85f, {0.02f, 0.06f, 0.2f});
    static const MeshPtr body = Shapes::Cylinder(0.3f, 1.f, 24);
    static const MeshPtr shoulder = Shapes::Sphere(0.3f, 20, 10);
    static const MeshPtr valve = Shapes::Cylinder(0.08f, 0.22f, 12);
    Look l;
    l.main = P(body, can);
    // Flattened to half height, the sphere becomes a dome from the can's top at 0.5 up to 0.65.
    // The valve starts at 0.55, inside the dome, so its lower end is hidden.
    l.decor = {P(shoulder, can, {0.f, 0.5f, 0.f}, glm::vec3(0.f), {1.f, 0.5f, 1.f}),
               P(valve, Steel(), {0.f, 0.66f, 0.f})};
    l.glow = {0.3f, 0.6f, 1.f};
    return l;
}

Look HealthItem() {
    static const MeshPtr bar = Shapes::RoundedBox({0.9f, 0.3f, 0.3f}, 0.08f, 2);
    static const MaterialPtr red = Lit({0.95f, 0.12f, 0.12f}, 0.7f, {0.55f, 0.05f, 0.05f});
    Look l;
    l.main = P(bar, red);
    l.decor = {P(bar, red, glm::vec3(0.f), {0.f, 0.f, 90.f})};
    l.glow = {1.f, 0.2f, 0.3f};
    return l;
}

Look Briefcase() {
    static const MeshPtr caseMesh = Shapes::RoundedBox({1.f, 0.7f, 0.28f}, 0.06f, 2);
    static const MeshPtr handle = Shapes::Torus(0.14f, 0.035f, 16, 8);
    static const MeshPtr clasp = Shapes::Box({0.12f, 0.08f, 0.05f});
    static const MeshPtr cash = Shapes::Box({0.8f, 0.06f, 0.22f});
    static const MaterialPtr note = Lit({0.35f, 0.7f, 0.3f}, 0.2f, {0.05f, 0.12f, 0.04f});
    Look l;
    l.main = P(caseMesh, Lit({0.12f, 0.1f, 0.09f}, 0.7f));
    // Scale applies before the turn about X, so the 0.6 on Z lowers the upright arch and leaves
    // its width alone.
    l.decor = {P(handle, Lit({0.15f, 0.13f, 0.12f}, 0.5f), {0.f, 0.4f, 0.f}, {90.f, 0.f, 0.f}, {1.f, 1.f, 0.6f}),
               P(clasp, Brass(), {-0.3f, 0.31f, -0.15f}), P(clasp, Brass(), {0.3f, 0.31f, -0.15f}),
               P(cash, note, {0.f, 0.36f, 0.02f}, {0.f, 0.f, 4.f})};
    l.glow = {1.f, 0.85f, 0.3f};
    return l;
}

Look MoneyPack() {
    static const MaterialPtr bills = Textured(Paint(64, [](float u, float v) {
        const float du = (u - 0.5f) / 0.22f, dv = (v - 0.5f) / 0.3f;
        if (du * du + dv * dv < 1.f) return glm::vec3(0.75f, 0.9f, 0.7f);
        if (u < 0.08f || u > 0.92f || v < 0.1f || v > 0.9f) return glm::vec3(0.55f, 0.78f, 0.5f);
        return glm::vec3(0.25f, 0.58f, 0.26f);
    }), 0.2f, {0.04f, 0.1f, 0.04f});
    static const MeshPtr bundle = Shapes::Box({0.8f, 0.2f, 0.4f});
    static const MeshPtr band = Shapes::Box({0.14f, 0.22f, 0.42f});
    static const MaterialPtr paper = Lit({0.96f, 0.92f, 0.75f}, 0.3f);
    Look l;
    l.main = P(bundle, bills);
    // Bundles 0.2 thick are stacked 0.21 apart, so their faces don't coincide and flicker. The
    // second band must repeat its bundle's offset and 12 degree turn to stay wrapped round it.
    l.decor = {P(band, paper), P(bundle, bills, {0.05f, 0.21f, 0.02f}, {0.f, 12.f, 0.f}),
               P(band, paper, {0.05f, 0.21f, 0.02f}, {0.f, 12.f, 0.f}),
               P(bundle, bills, {-0.03f, 0.42f, -0.02f}, {0.f, -8.f, 0.f})};
    l.glow = {0.4f, 1.f, 0.4f};
    return l;
}

Look VideoItem() {
    static const MeshPtr body = Shapes::RoundedBox({1.1f, 0.8f, 0.5f}, 0.1f, 3);
    static const MeshPtr screen = Shapes::RoundedBox({0.9f, 0.6f, 0.04f}, 0.05f, 2);
    static const MeshPtr sign = PlaySign(0.36f);
    static const MeshPtr antenna = Shapes::Cylinder(0.02f, 0.55f, 8);
    static const MaterialPtr glass = Lit({0.1f, 0.3f, 0.6f}, 0.95f, {0.15f, 0.45f, 0.9f});
    static const MaterialPtr play = Glow({1.f, 0.95f, 0.6f});
    Look l;
    l.main = P(body, Lit({0.85f, 0.3f, 0.12f}, 0.6f));
    // Front is -Z: the screen's face is at -0.26 and the sign at -0.27, just ahead of it. The
    // antennas lean outwards in a V, with their feet inside the body.
    l.decor = {P(screen, glass, {0.f, 0.f, -0.24f}), P(sign, play, {0.03f, 0.f, -0.27f}),
               P(antenna, Steel(), {-0.15f, 0.62f, 0.f}, {0.f, 0.f, 25.f}),
               P(antenna, Steel(), {0.15f, 0.62f, 0.f}, {0.f, 0.f, -25.f})};
    l.glow = {1.f, 0.9f, 0.4f};
    l.spin = 45.f;
    return l;
}

Look Coin() {
    // Standing on its edge, facing along Z.
    static const MeshPtr disc = [] {
        auto m = std::make_shared<engine::Mesh>();
        // The turn is baked into the vertices because PickupSpin overwrites the model's whole
        // local rotation on every update; a turn given in the main Part would be lost and the coin
        // would lie flat.
        m->Append(*Shapes::Cylinder(0.45f, 0.1f, 32),
                  glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f)));
        m->MarkChanged();
        return m;
    }();
    static const MeshPtr rim = Shapes::Torus(0.37f, 0.035f, 32, 8);
    static const MaterialPtr gold = Lit({1.f, 0.78f, 0.2f}, 0.9f, {0.35f, 0.25f, 0.03f});
    Look l;
    l.main = P(disc, gold);
    l.decor = {P(rim, gold, {0.f, 0.f, -0.05f}, {90.f, 0.f, 0.f}), P(rim, gold, {0.f, 0.f, 0.05f}, {90.f, 0.f, 0.f})};
    l.glow = {1.f, 0.8f, 0.25f};
    l.spin = 180.f;
    return l;
}

Look RaceFlag() {
    static const MaterialPtr cloth = Textured(Paint(64, [](float u, float v) {
        // Red with a white band, so it reads as a flag from across the arena.
        const bool band = std::abs(v - 0.5f) < 0.1f;
        // Shades the cloth between 0.7 and 1.0 of its colour in about two waves across its width,
        // like soft folds.
        const float fold = 0.85f + 0.15f * std::sin(u * 12.f);
        return band ? glm::vec3(0.95f) * fold : glm::vec3(0.9f, 0.08f, 0.06f) * fold;
    }), 0.3f, {0.35f, 0.03f, 0.02f});
    static const MaterialPtr beacon = [] {
        MaterialPtr m = Glow({0.7f, 0.12f, 0.06f});
        return m;
    }();
    Look l;
    // Main part and decoration are both measured from the pole's foot, so they belong side by side
    // under one parent. Parented to the cloth, the pole would be shifted by the cloth's own 0.9
    // and 3.35.
    l.main = P(Shapes::Box({1.7f, 1.05f, 0.06f}), cloth, {0.9f, 3.35f, 0.f});
    l.decor = {P(Shapes::Cylinder(0.07f, 4.2f, 12), Steel(), {0.f, 2.1f, 0.f}),
               P(Shapes::Sphere(0.16f, 12, 8), Brass(), {0.f, 4.28f, 0.f}),
               P(Shapes::Cylinder(0.45f, 0.18f, 20), Steel(), {0.f, 0.09f, 0.f}),
               P(Shapes::Cylinder(0.9f, 40.f, 16), beacon, {0.f, 20.f, 0.f})};
    l.glow = {1.f, 0.2f, 0.1f};
    l.spin = 0.f;
    return l;
}

Part GroundRing(const glm::vec3& color, float height) {
    static const MeshPtr ring = Shapes::Torus(0.95f, 0.06f, 40, 6);
    // The material is made per call because the colour varies, while the mesh is shared. Scaling Y
    // by 0.3 flattens the tube. Height is relative to the parent: BuildPickup passes 0.06 - 1 =
    // -0.94, as its pickup floats 1 m up.
    return P(ring, Glow(color * 0.55f), {0.f, height, 0.f}, glm::vec3(0.f), {1.f, 0.3f, 1.f});
}

}  // namespace content::pickup_look
