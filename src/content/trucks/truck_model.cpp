/*
 * Turns a TruckDef into a tree of game objects, doing the costly part once. LookFor paints the
 * palette into a small strip texture, merges the body parts by finish into up to three filled
 * meshes, and makes the tyre and rim. Colour reaches the meshes only through texture coordinates,
 * which point a whole part at one palette cell. The result is stored per definition in the engine
 * context, and BuildTruckModel hangs those shared meshes on new objects.
 */
#include "content/trucks/truck_model.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace content {
using namespace engine;

namespace {

constexpr int kCell = 4;  // texels per palette colour, so nearby mip levels keep it whole

// The shared pieces of one truck's model.
struct TruckLook {
    MeshPtr glossy, matte, glow, tyre, rim;
    MaterialPtr glossyMat, matteMat, glowMat, tyreMat, rimMat;
};

struct PaletteTexture {
    std::shared_ptr<Texture> texture;
    std::map<std::string, int, std::less<>> cell;

    // Gives the centre of a key's cell. With 5 colours the strip is 20 texels wide, so cell 2
    // gives (8 + 2) / 20 = 0.5. An unknown key falls back to cell 0 instead of failing.
    glm::vec2 Uv(const std::string& key) const {
        auto it = cell.find(key);
        const int i = it == cell.end() ? 0 : it->second;
        return {(static_cast<float>(i * kCell) + kCell * 0.5f) / static_cast<float>(texture->width), 0.5f};
    }
};

PaletteTexture MakePalette(const Palette& palette) {
    PaletteTexture p;
    p.texture = std::make_shared<Texture>();
    // An empty palette still gets one cell, which stays white, so Uv has a width to divide by.
    const int n = std::max<int>(1, static_cast<int>(palette.size()));
    p.texture->width = n * kCell;
    p.texture->height = kCell;
    p.texture->linearFilter = false;
    // The fill also makes alpha opaque, as the loop below writes only red, green and blue.
    p.texture->rgba.assign(static_cast<size_t>(p.texture->width * kCell * 4), 255);
    int i = 0;
    for (const auto& [key, c] : palette) {
        p.cell[key] = i;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                uint8_t* px = &p.texture->rgba[static_cast<size_t>((y * p.texture->width + i * kCell + x) * 4)];
                // Clamped first because a byte would wrap: 1.2 x 255 = 306 would be stored as 50.
                px[0] = static_cast<uint8_t>(std::lround(glm::clamp(c.r, 0.f, 1.f) * 255.f));
                px[1] = static_cast<uint8_t>(std::lround(glm::clamp(c.g, 0.f, 1.f) * 255.f));
                px[2] = static_cast<uint8_t>(std::lround(glm::clamp(c.b, 0.f, 1.f) * 255.f));
            }
        ++i;
    }
    return p;
}

// Appends `shape` placed by `m`, all of it in one palette colour.
void AppendColoured(Mesh& into, const Mesh& shape, const glm::mat4& m, glm::vec2 uv) {
    const size_t first = into.vertices.size();
    into.Append(shape, m);
    for (size_t i = first; i < into.vertices.size(); ++i) into.vertices[i].uv = uv;
}

MeshPtr PartShape(const PartDef& p) {
    switch (p.kind) {
        case PartKind::Box: return Shapes::Box(p.size);
        case PartKind::RoundedBox: return Shapes::RoundedBox(p.size, p.radius, 2);
        case PartKind::Wedge: return Shapes::Wedge(p.size);
        case PartKind::Cylinder: break;
    }
    return Shapes::Cylinder(0.5f, 1.f, 14);  // scaled to the part's diameters and length below
}

// PartShape returns cylinders at unit size, so they get their size here; the other kinds are built
// at full size, and scaling them would apply it twice. The scale acts first, along the part's own
// axes, then the rotation, then the offset.
glm::mat4 PartMatrix(const PartDef& p) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), p.offset) * glm::mat4_cast(EulerToQuat(p.rotation));
    if (p.kind == PartKind::Cylinder) m = m * glm::scale(glm::mat4(1.f), p.size);
    return m;
}

bool IsMatte(const std::string& key) { return key == "tire" || key == "trim"; }

MaterialPtr PaletteMaterial(const PaletteTexture& pal, ShaderKind shader, float gloss) {
    auto m = std::make_shared<Material>(shader, glm::vec4(1.f));
    m->texture = pal.texture;
    m->glossiness = gloss;
    return m;
}

// A chunky tyre: a drum with tread blocks round it, its axis along X.
MeshPtr TyreMesh(const WheelDef& w, glm::vec2 uv) {
    auto mesh = std::make_shared<Mesh>();
    const glm::mat4 axisX = glm::mat4_cast(EulerToQuat({0.f, 0.f, 90.f}));
    AppendColoured(*mesh, *Shapes::Cylinder(w.radius * 0.93f, w.width, 22), axisX, uv);
    // A tread block is 0.12 of the radius high and centred at 0.93, so it runs from 0.87 to 0.99
    // and stays within the wheel's radius.
    const MeshPtr lug = Shapes::Box({w.width * 0.46f, w.radius * 0.12f, w.radius * 0.2f});
    const int lugs = 18;
    for (int i = 0; i < lugs; ++i) {
        const float a = 360.f * static_cast<float>(i) / lugs;
        for (int side = 0; side < 2; ++side) {
            // A row is 0.46 of the width and centred at 0.25, so it covers 0.02 to 0.48 on its
            // side and leaves a groove down the middle.
            const float x = (side ? 1.f : -1.f) * w.width * 0.25f;
            const float shift = side ? 180.f / lugs : 0.f;  // staggered rows
            const glm::mat4 m = glm::mat4_cast(EulerToQuat({a + shift, 0.f, 0.f})) *
                                glm::translate(glm::mat4(1.f), {x, w.radius * 0.93f, 0.f});
            AppendColoured(*mesh, *lug, m, uv);
        }
    }
    mesh->MarkChanged();
    return mesh;
}

MeshPtr RimMesh(const WheelDef& w, glm::vec2 rimUv, glm::vec2 metalUv) {
    auto mesh = std::make_shared<Mesh>();
    const glm::mat4 axisX = glm::mat4_cast(EulerToQuat({0.f, 0.f, 90.f}));
    // Rim, hub and bolts are wider than the tyre by 0.04, 0.14 and 0.08, so they stand out 0.02,
    // 0.07 and 0.04 past its faces on both sides.
    AppendColoured(*mesh, *Shapes::Cylinder(w.radius * 0.52f, w.width + 0.04f, 18), axisX, rimUv);
    AppendColoured(*mesh, *Shapes::Cylinder(w.radius * 0.16f, w.width + 0.14f, 10), axisX, metalUv);
    const MeshPtr bolt = Shapes::Box({w.width + 0.08f, w.radius * 0.07f, w.radius * 0.07f});
    for (int i = 0; i < 6; ++i) {
        const glm::mat4 m = glm::mat4_cast(EulerToQuat({60.f * static_cast<float>(i), 0.f, 0.f})) *
                            glm::translate(glm::mat4(1.f), {0.f, w.radius * 0.3f, 0.f});
        AppendColoured(*mesh, *bolt, m, metalUv);
    }
    mesh->MarkChanged();
    return mesh;
}

namespace {
// Keyed by the definition, so kept per engine like the content database the definitions live in.
struct TruckLooks {
    std::map<const TruckDef*, TruckLook> looks;
};
}  // namespace

// The key is the definition's address: it has to stay where it is, and changes made to it after
// the first call do not show. The returned reference survives the adding of other trucks, because
// std::map does not move its nodes.
const TruckLook& LookFor(const TruckDef& def) {
    auto [it, fresh] = engine::Context::Get().Slot<TruckLooks>().looks.try_emplace(&def);
    TruckLook& look = it->second;
    if (!fresh) return look;

    const PaletteTexture pal = MakePalette(def.palette);
    look.glossy = std::make_shared<Mesh>();
    look.matte = std::make_shared<Mesh>();
    look.glow = std::make_shared<Mesh>();
    AppendColoured(*look.glossy, *Shapes::RoundedBox({def.body.width, def.body.height, def.body.length}, 0.08f, 1),
                   glm::mat4(1.f), pal.Uv("body"));
    for (const PartDef& p : def.body.parts) {
        // Glow wins over finish: a glowing part in the trim colour goes into the glow mesh.
        Mesh& into = p.glow ? *look.glow : (IsMatte(p.color) ? *look.matte : *look.glossy);
        AppendColoured(into, *PartShape(p), PartMatrix(p), pal.Uv(p.color));
    }
    for (const MeshPtr& m : {look.glossy, look.matte, look.glow}) m->MarkChanged();
    // A palette without these keys borrows a related colour; if that is absent too, Uv uses cell
    // 0.
    const char* tyreKey = def.palette.contains(std::string_view("tire")) ? "tire" : "trim";
    const char* metalKey = def.palette.contains(std::string_view("metal")) ? "metal" : "rims";
    look.tyre = TyreMesh(def.wheels, pal.Uv(tyreKey));
    look.rim = RimMesh(def.wheels, pal.Uv("rims"), pal.Uv(metalKey));

    look.glossyMat = PaletteMaterial(pal, ShaderKind::Lit, 0.8f);
    look.matteMat = PaletteMaterial(pal, ShaderKind::Lit, 0.12f);
    look.glowMat = PaletteMaterial(pal, ShaderKind::Unlit, 0.f);
    look.tyreMat = PaletteMaterial(pal, ShaderKind::Lit, 0.06f);
    look.rimMat = PaletteMaterial(pal, ShaderKind::Lit, 0.9f);
    return look;
}

GameObject* Renderer(const std::string& name, GameObject* parent, const MeshPtr& mesh, const MaterialPtr& mat) {
    GameObject* g = GameObject::Create(name, parent);
    // An empty mesh gets no renderer, but its object is still made, so children can hang on it and
    // the tree keeps its shape.
    if (!mesh->indices.empty()) g->AddComponent<MeshRenderer>(mesh, mat);
    return g;
}

}  // namespace

// The axle height is measured from the root, so the tyre's lowest point is axleHeight - radius.
// With radius 0.9 and axleHeight -0.3 the root stands 1.2 up.
float TruckRideHeight(const TruckDef& def) { return def.wheels.radius - def.wheels.axleHeight; }

GameObject* BuildTruckModel(const TruckDef& def, GameObject* parent, const std::string& name) {
    const TruckLook& look = LookFor(def);
    GameObject* root = GameObject::Create(name, parent);
    GameObject* body = Renderer("Body", root, look.glossy, look.glossyMat);
    Renderer("Matte", body, look.matte, look.matteMat);
    if (auto* glow = Renderer("Glow", body, look.glow, look.glowMat)->GetComponent<MeshRenderer>())
        glow->castShadows = false;
    const char* wheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    // Even indexes are left and the first two are front, in step with the names above: 1 is
    // WheelFR, at plus half the track and plus half the wheelbase.
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? 0.5f : -0.5f) * def.wheels.track;
        const float z = (i < 2 ? 0.5f : -0.5f) * def.wheels.wheelbase;
        GameObject* wheel = Renderer(wheels[i], root, look.tyre, look.tyreMat);
        wheel->transform().SetLocalPosition({x, def.wheels.axleHeight, z});
        // Rims face outward on both sides: the left wheel is the right one turned round.
        if (i % 2 == 0) wheel->transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
        Renderer("Rim", wheel, look.rim, look.rimMat);
    }
    return root;
}

}  // namespace content
