/*
 * Turns a level and its environment into an arena in two stages. MakeEnvironmentLook makes the
 * sky, ground and palette materials, and PrepareArena uses them to describe the ground, walls,
 * obstacles and ramps as plain pieces without creating game objects. BuildPiece then makes one
 * object with renderers and colliders from each piece, while ApplyEnvironment sets the global
 * render settings and adds the sun. Pieces share the look's palette materials, so changing one
 * changes every piece that uses it.
 */
#include "content/gameplay/arena_build.h"
#include "content/value_noise.h"

#include "game/match/game_objects_container.h"
#include "game/world/constants.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/sky.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

using namespace engine;

namespace {

float Hash(int x, int y, int seed) { return LatticeHash(x, y, seed); }
float Noise(float x, float y, int period, int seed) { return ValueNoise(x, y, period, seed); }

// The ground's pattern: how much of the second colour each texel takes, by style.
float Pattern(GroundStyle style, float u, float v, int x, int y) {
    // The period equals the factor on u and v, so one texture width spans exactly one period of
    // the noise.
    const float coarse = Noise(u * 8.f, v * 8.f, 8, 1);
    const float fine = Noise(u * 64.f, v * 64.f, 64, 2);
    switch (style) {
        case GroundStyle::Sand:  // wind ripples over drifts
            // The weights add up to 1. The sine makes 24 whole waves down the texture, and the
            // coarse noise shifts their phase so the ripples bend instead of running straight.
            return 0.55f * coarse + 0.25f * (0.5f + 0.5f * std::sin((v * 24.f + coarse * 3.f) * 6.2832f)) + 0.2f * fine;
        case GroundStyle::Snow:  // mostly clean with packed tracks
            // Coarse noise up to 0.55 adds no track at all; 0.75 gives (0.2 * 2.5) * 0.7 = 0.35,
            // and from 0.95 the track part stays at 0.7.
            return std::clamp((coarse - 0.55f) * 2.5f, 0.f, 1.f) * 0.7f + fine * 0.15f;
        case GroundStyle::Asphalt:
            return fine * 0.7f + coarse * 0.3f;
        case GroundStyle::Gravel:  // speckles
            return Hash(x, y, 3) > 0.6f ? 0.9f : fine * 0.4f;
        case GroundStyle::Ash:  // dark cracks through a soft layer
            // Noise within 0.04 of its middle value forms thin winding lines, which become the
            // cracks.
            return std::abs(Noise(u * 16.f, v * 16.f, 16, 4) - 0.5f) < 0.04f ? 1.f : coarse * 0.5f;
        case GroundStyle::Concrete: {  // slabs with joints
            // On the 128-texel texture this makes two slabs each way, with joints two texels wide.
            const bool joint = (x % 64) < 2 || (y % 64) < 2;
            return joint ? 1.f : fine * 0.35f + coarse * 0.15f;
        }
    }
    return coarse;
}

// Paints a 128 x 128 RGBA image by mixing the ground's two colours: a pattern value of 0 gives
// `color`, 1 gives `colorAlt`. Both the value and each channel are clamped, so the conversion to a
// byte cannot overflow.
std::shared_ptr<Texture> GroundTexture(const GroundDef& g) {
    constexpr int n = 128;
    auto t = std::make_shared<Texture>();
    t->width = t->height = n;
    t->rgba.resize(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float k = std::clamp(Pattern(g.style, static_cast<float>(x) / n, static_cast<float>(y) / n, x, y), 0.f, 1.f);
            const glm::vec3 c = glm::mix(g.color, g.colorAlt, k);
            uint8_t* p = &t->rgba[(static_cast<size_t>(y) * n + x) * 4];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.f, 1.f) * 255.f);
            p[3] = 255;
        }
    return t;
}

// Stacks whole tyres to fill the height exactly, each about 0.4 m thick. A height of 1.2 gives
// three tyres with a tube radius of 0.2, centred at -0.4, 0 and 0.4. The ring radius makes the
// outer edge meet half of size.x, but is not let below the tube radius, so a narrow stack keeps a
// valid torus.
MeshPtr TireStack(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    const int n = std::max(1, static_cast<int>(std::round(size.y / 0.4f)));
    const float tube = size.y / (2.f * static_cast<float>(n));
    const float ring = std::max(tube, size.x * 0.5f - tube);
    const MeshPtr tyre = Shapes::Torus(ring, tube, 20, 10);
    for (int i = 0; i < n; ++i)
        m->Append(*tyre, glm::translate(glm::mat4(1.f), {0.f, -size.y * 0.5f + tube * (2.f * static_cast<float>(i) + 1.f), 0.f}));
    m->name = "TireStack";
    return m;
}

// Shapes are centred on the origin, as PrepareArena places an obstacle by the centre of its box.
MeshPtr ObstacleMesh(const ObstacleDef& o) {
    const float smallest = std::min({o.size.x, o.size.y, o.size.z});
    switch (o.kind) {
        case ObstacleKind::Barrel:
        case ObstacleKind::Pillar: {
            auto m = std::make_shared<Mesh>();
            // A cylinder of diameter 1 and height 1 is scaled by the size, so x and z may differ
            // and give an oval.
            m->Append(*Shapes::Cylinder(0.5f, 1.f, 18), glm::scale(glm::mat4(1.f), o.size));
            m->name = "Cylinder";
            return m;
        }
        case ObstacleKind::Rock:
            return Shapes::RoundedBox(o.size, smallest * 0.35f, 2);
        case ObstacleKind::TireStack:
            return TireStack(o.size);
        case ObstacleKind::Crate:
        case ObstacleKind::Container:
            // The rounding is capped at 0.06 m: a smallest side of 2 m gets 0.06, one of 0.3 m
            // gets 0.03.
            return Shapes::RoundedBox(o.size, std::min(0.06f, smallest * 0.1f), 1);
        case ObstacleKind::Box:
        case ObstacleKind::Wall:
            break;
    }
    return Shapes::Box(o.size);
}

// A thin band along each side edge of a ramp's slope, so a jump reads from far off.
MeshPtr RampStripes(const RampDef& r) {
    auto m = std::make_shared<Mesh>();
    // The band is as long as the slope itself, not its ground length: a ramp 8 long and 6 high
    // needs 10. It is tilted by the same angle and lifted 0.03 m, more than half its 0.04 m
    // thickness, to show above the surface.
    const float slope = std::sqrt(r.length * r.length + r.height * r.height);
    const float pitch = -glm::degrees(std::atan2(r.height, r.length));
    const MeshPtr band = Shapes::Box({0.35f, 0.04f, slope});
    for (float side : {-1.f, 1.f})
        m->Append(*band, glm::translate(glm::mat4(1.f), {side * (r.width * 0.5f - 0.3f), 0.03f, 0.f}) *
                             glm::mat4_cast(EulerToQuat({pitch, 0.f, 0.f})));
    m->name = "RampStripes";
    return m;
}

}  // namespace

// An unknown key falls back to the first colour instead of failing. With an empty palette each
// call makes a new grey material.
MaterialPtr EnvironmentLook::Palette(const std::string& key) const {
    for (const auto& [k, m] : palette)
        if (k == key) return m;
    return palette.empty() ? MakeLitMaterial(glm::vec4(0.5f, 0.5f, 0.5f, 1.f)) : palette.front().second;
}

std::shared_ptr<EnvironmentLook> MakeEnvironmentLook(const EnvironmentDef& env) {
    auto look = std::make_shared<EnvironmentLook>();
    look->def = env;
    SkyOptions sky;
    sky.zenith = env.sky.top;
    sky.horizon = env.sky.horizon;
    sky.ground = env.sky.bottom;
    sky.mountains = env.sky.horizonColor;
    // HorizonStyle::None is expressed as mountains of height 0, whatever height the data gives.
    sky.mountainHeight = env.sky.horizonStyle == HorizonStyle::None ? 0.f : env.sky.horizonHeight;
    sky.clouds = env.sky.cloudColor;
    sky.cloudCover = env.sky.cloudCover;
    sky.cloudSpeed = env.sky.cloudSpeed;
    look->sky = MakeSkyMaterial(sky);
    look->sky->name = "Sky." + env.id;

    // White, so that the texture's own colours are not tinted.
    look->ground = MakeLitMaterial(glm::vec4(1.f), 0.05f);
    look->ground->name = "Ground." + env.id;
    look->ground->texture = GroundTexture(env.ground);
    for (const auto& [key, colour] : env.palette) {
        // Keys listed in `glow` get an unlit material, which keeps its full colour whatever the
        // light.
        const bool glow = std::find(env.glow.begin(), env.glow.end(), key) != env.glow.end();
        MaterialPtr m = glow ? std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(colour, 1.f))
                             : MakeLitMaterial(glm::vec4(colour, 1.f), key == "metal" ? 0.6f : 0.2f);
        m->name = env.id + "." + key;
        look->palette.emplace_back(key, m);
    }
    return look;
}

namespace {
constexpr float kBarrierHeight = 40.f;
constexpr float kGroundDepth = 20.f;
}

// Lays out the pieces around the origin, with x and z across the floor and y up. The ground comes
// first, then the walls, obstacles and ramps, and the caller receives them all by value.
std::vector<ArenaPiece> PrepareArena(const LevelDef& level, const EnvironmentLook& look) {
    std::vector<ArenaPiece> pieces;
    const ArenaDef& a = level.arena;
    const float sx = a.size.x, sz = a.size.y, t = a.wallThickness, h = a.wallHeight;

    // Ground reaching under the walls and a little beyond, its top at y 0.
    {
        ArenaPiece g;
        g.name = "Ground";
        // The ground goes 20 m past the outer wall faces on each side: an arena 100 wide with
        // walls 2 thick gets 100 + 4 + 40 = 144.
        const glm::vec2 extent{sx + 2.f * t + 40.f, sz + 2.f * t + 40.f};
        // Cloned because the tiling depends on this arena's size, and the look's own ground
        // material must stay unchanged. An extent of 144 with a tile of 8 repeats the texture 18
        // times.
        auto mat = look.ground->Clone();
        mat->textureTiling = extent / look.def.ground.tile;
        g.meshes.push_back({Shapes::Plane(extent.x, extent.y, 1, 1.f), mat});
        // Deep, so the heaviest cars pressed into it by a crash are pushed back up, never through.
        g.boxSize = {extent.x, kGroundDepth, extent.y};
        pieces.push_back(std::move(g));
    }

    // Walls with their inner faces on the edges, each with a cap in the top colour.
    struct Wall {
        const char* name;
        glm::vec3 centre, size;
    };
    // The north and south walls are longer by two thicknesses and close the corners; the east and
    // west ones fit between them. For a depth of 100 and a thickness of 2, the north wall is
    // centred at z 51, so its inner face lies at 50.
    const Wall walls[4] = {{"WallN", {0.f, h * 0.5f, sz * 0.5f + t * 0.5f}, {sx + 2.f * t, h, t}},
                           {"WallS", {0.f, h * 0.5f, -sz * 0.5f - t * 0.5f}, {sx + 2.f * t, h, t}},
                           {"WallE", {sx * 0.5f + t * 0.5f, h * 0.5f, 0.f}, {t, h, sz}},
                           {"WallW", {-sx * 0.5f - t * 0.5f, h * 0.5f, 0.f}, {t, h, sz}}};
    for (const Wall& w : walls) {
        ArenaPiece p;
        p.name = w.name;
        p.position = w.centre;
        p.meshes.push_back({Shapes::Box(w.size), look.Palette(a.wallColor)});
        // The cap hangs over by 0.1 m on each side and rests on the wall's top. It is only drawn:
        // boxSize below stays the wall's own size.
        const glm::vec3 cap{w.size.x + 0.2f, 0.3f, w.size.z + 0.2f};
        auto capMesh = std::make_shared<Mesh>();
        capMesh->Append(*Shapes::Box(cap), glm::translate(glm::mat4(1.f), {0.f, h * 0.5f + 0.15f, 0.f}));
        p.meshes.push_back({capMesh, look.Palette(a.wallTopColor)});
        p.boxSize = w.size;
        // An unseen rise on top of each wall: a truck launched off a ramp stays in the arena.
        p.barrierSize = {w.size.x, kBarrierHeight, w.size.z};
        // Relative to the wall's centre, the barrier starts at the wall's top, h / 2, and ends 40
        // m above it.
        p.barrierCenter = {0.f, h * 0.5f + kBarrierHeight * 0.5f, 0.f};
        pieces.push_back(std::move(p));
    }

    for (const ObstacleDef& o : level.obstacles) {
        ArenaPiece p;
        // Indexed by the enum's value, so the names must stay in the order of ObstacleKind and a
        // new kind needs one too. None may be "Ground", which BuildPiece treats specially.
        static const char* kNames[] = {"Box", "Crate", "Barrel", "Container", "Rock", "Wall", "Pillar", "TireStack"};
        p.name = kNames[static_cast<int>(o.kind)];
        p.rotation = EulerToQuat(o.rotation);
        // The data gives the centre of the base; the object sits at the centre of its box.
        p.position = o.position + p.rotation * glm::vec3(0.f, o.size.y * 0.5f, 0.f);
        p.meshes.push_back({ObstacleMesh(o), look.Palette(o.color)});
        p.boxSize = o.size;
        p.body = o.body;
        p.mass = o.mass;
        pieces.push_back(std::move(p));
    }

    for (const RampDef& r : level.ramps) {
        ArenaPiece p;
        p.name = r.stuntType ? "StuntRamp" : "Ramp";
        p.rotation = EulerToQuat(r.rotation);
        // The data places the base, so the piece moves up half its height along its own tilted
        // axis, as for obstacles.
        p.position = r.position + p.rotation * glm::vec3(0.f, r.height * 0.5f, 0.f);
        const MeshPtr wedge = Shapes::Wedge({r.width, r.height, r.length});
        p.meshes.push_back({wedge, look.Palette(r.color)});
        auto stripes = std::make_shared<Mesh>();
        stripes->Append(*RampStripes(r), glm::mat4(1.f));
        p.meshes.push_back({stripes, look.Palette(r.stripeColor)});
        // Collision follows the wedge's own triangles, as a box would block the slope. The stripes
        // are left out, so they add no edge for wheels to hit.
        auto tri = std::make_shared<TriangleMesh>();
        for (const MeshVertex& v : wedge->vertices) tri->vertices.push_back(v.position);
        tri->indices = wedge->indices;
        p.collision = std::move(tri);
        pieces.push_back(std::move(p));
    }
    return pieces;
}

// Writes to the global RenderSettings, replacing the previous environment's sky, ambient light and
// fog, and creates a new Sun under `parent` on each call.
void ApplyEnvironment(const EnvironmentLook& look, GameObject* parent) {
    const EnvironmentDef& env = look.def;
    RenderSettings& rs = RenderSettings::Get();
    rs.skybox = look.sky;
    rs.ambientSkyColor = env.ambient.sky;
    rs.ambientGroundColor = env.ambient.ground;
    rs.ambientIntensity = env.ambient.intensity;
    // A density of 0 in the data is how an environment asks for no fog.
    rs.fog = env.fog.density > 0.f;
    rs.fogColor = env.fog.color;
    rs.fogDensity = env.fog.density;
    // The match turns the registry's sky, so it must be the one drawn from now on.
    if (GameObjectsContainer* reg = GameObjectsContainer::Instance()) reg->skyboxMat = look.sky;

    GameObject* sun = GameObject::Create("Sun", parent);
    sun->transform().SetRotation(LookRotation(env.sun.direction));
    auto* light = sun->AddComponent<Light>();
    light->color = env.sun.color;
    light->intensity = env.sun.intensity;
}

// Creates the object for one piece: renderers first, then colliders, then body and layer. The
// order matters at the end, because the recursive layer calls must find the children already made.
GameObject* BuildPiece(const ArenaPiece& piece, GameObject* parent) {
    GameObject* g = GameObject::Create(piece.name, parent);
    g->transform().SetPositionAndRotation(piece.position, piece.rotation);
    // A lone mesh goes on the object itself. Several, such as a wall and its cap, go on child
    // objects so that each mesh has its own renderer and material.
    if (piece.meshes.size() == 1) {
        g->AddComponent<MeshRenderer>(piece.meshes[0].first, piece.meshes[0].second);
    } else {
        for (const auto& [mesh, mat] : piece.meshes)
            GameObject::Create(mesh->name, g)->AddComponent<MeshRenderer>(mesh, mat);
    }
    // A collision mesh wins over the box, and the ground is told apart from other boxes by its
    // name, so renaming that piece would change its collider.
    if (piece.collision) {
        g->AddComponent<MeshCollider>()->SetMesh(piece.collision);
    } else if (piece.name == "Ground") {
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(piece.boxSize);
        // The ground's origin is its surface, so the box is lowered by half its depth: at 20 m
        // deep its centre is at -10 and its top at 0.
        box->SetCenter({0.f, -piece.boxSize.y * 0.5f, 0.f});
    } else {
        g->AddComponent<BoxCollider>()->SetSize(piece.boxSize);
    }
    // PrepareArena sets a barrier for the walls only; they then carry two box colliders on the
    // same object.
    if (piece.barrierSize.y > 0.f) {
        auto* barrier = g->AddComponent<BoxCollider>();
        barrier->SetSize(piece.barrierSize);
        barrier->SetCenter(piece.barrierCenter);
    }
    // Static pieces get no Rigidbody. Dynamic ones get one with the data's mass and keep the layer
    // they were created with.
    switch (piece.body) {
        case ObstacleBody::Static:
            g->SetLayerRecursively(Layers::Ground);
            break;
        case ObstacleBody::Dynamic:
            g->AddComponent<Rigidbody>()->SetMass(piece.mass);
            break;
        case ObstacleBody::Breakable:
            // The player's truck shatters what carries this tag.
            g->AddComponent<Rigidbody>()->SetMass(piece.mass);
            g->SetTag(Constants::shatterTag);
            g->SetLayerRecursively(Layers::DestroyableObject);
            break;
    }
    return g;
}

}  // namespace content
