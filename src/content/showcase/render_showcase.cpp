/*
 * Assembles two scenes in code: a dressed arena with trucks, props and looping effects, and a grid
 * of props with smoke that serves as a measurable load. Both reset the global render settings and
 * add a sun and a camera, then place objects through one helper that creates a game object, poses
 * it and gives it a renderer. Meshes and materials are shared pointers, so props that look alike
 * reuse one copy. The truck is a flat list of named parts, linked by parent name, which BuildModel
 * turns into an object; its root is at ground level, so callers only choose where it stands.
 */
#include "content/showcase/render_showcase.h"

#include "content/showcase/showcase_textures.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/focus_blur.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/model.h"
#include "engine/render/particle_presets.h"
#include "engine/render/particle_system.h"
#include "engine/render/sky.h"

namespace content {
using namespace engine;

namespace {

// Nothing is parented here, so `pos` is in world space. It places the mesh's origin, which is why
// standing props below use half their height as y. The name is only a label and may repeat, as it
// does for the barrels.
GameObject* Prop(const char* name, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos, glm::vec3 euler = {},
                 glm::vec3 scale = glm::vec3(1.f)) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(pos);
    g->transform().SetEulerAngles(euler);
    g->transform().SetLocalScale(scale);
    g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return g;
}

// The white base colour leaves the tint to the texture. `tiling` counts repeats across the mesh's
// UV range.
MaterialPtr Textured(std::shared_ptr<Texture> tex, glm::vec2 tiling, float gloss) {
    auto m = MakeLitMaterial(glm::vec4(1.f), gloss);
    m->texture = std::move(tex);
    m->textureTiling = tiling;
    return m;
}

// A looping copy of a one-shot preset, so the showcase keeps playing.
ParticleSettings Looping(ParticleSettings s, float period) {
    s.looping = true;
    // The system has to outlive its first cycle, so the self-destruct that suits a one-shot effect
    // is switched off.
    s.destroyWhenDone = false;
    // With looping on, the duration becomes the time between repeats: 1.2 restarts the explosion
    // every 1.2 seconds.
    s.duration = period;
    return s;
}

void SetUpWorld() {
    RenderSettings& rs = RenderSettings::Get();
    // These settings are global, so they go back to their defaults first; otherwise values left by
    // an earlier scene would carry over into this one.
    rs = RenderSettings{};
    SkyOptions sky;
    sky.rotation = 20.f;
    sky.mountains = {0.34f, 0.40f, 0.50f};
    sky.mountainHeight = 5.f;
    rs.skybox = MakeSkyMaterial(sky);
    // Fog takes the sky's horizon colour so that distant ground fades into the sky without a
    // visible edge.
    rs.fogColor = sky.horizon;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({42.f, 55.f, 0.f});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.f, 0.94f, 0.84f};
    light->intensity = 1.05f;
}

Camera* AddCamera(glm::vec3 from, glm::vec3 at) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(from);
    // LookAt works out the direction from the current position, so the position has to be set
    // first.
    cam->transform().LookAt(at);
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 55.f;
    c->farClipPlane = 400.f;
    return c;
}

}  // namespace

// The statics are built on the first call and then shared by every truck, so editing one of those
// materials later would change all trucks. Paint is the exception: it is made per call, because it
// carries the r, g and b arguments.
GameObject* BuildShowcaseTruck(const char* name, float r, float g, float b) {
    static const MeshPtr body = Shapes::RoundedBox({2.3f, 0.55f, 4.3f}, 0.18f, 3);
    static const MeshPtr cab = Shapes::RoundedBox({1.9f, 0.95f, 1.9f}, 0.22f, 3);
    static const MeshPtr glass = Shapes::RoundedBox({1.96f, 0.5f, 1.7f}, 0.12f, 2);
    static const MeshPtr stack = Shapes::Cylinder(0.09f, 1.1f, 12);
    static const MeshPtr bar = Shapes::Box({2.5f, 0.28f, 0.3f});
    static const MeshPtr tyre = Shapes::Torus(0.5f, 0.4f, 28, 14);
    static const MeshPtr hub = Shapes::Cylinder(0.42f, 0.62f, 18);
    static const MeshPtr axle = Shapes::Capsule(0.12f, 2.9f, 10, 4);
    static const MeshPtr lamp = Shapes::Sphere(0.13f, 12, 8);
    const MaterialPtr paint = MakeLitMaterial({r, g, b, 1.f}, 0.75f);
    static const MaterialPtr rubber = MakeLitMaterial({0.09f, 0.09f, 0.1f, 1.f}, 0.1f);
    static const MaterialPtr chrome = MakeLitMaterial({0.72f, 0.74f, 0.78f, 1.f}, 0.9f);
    static const MaterialPtr window = MakeLitMaterial({0.12f, 0.16f, 0.22f, 1.f}, 0.95f);
    static const MaterialPtr dark = MakeLitMaterial({0.2f, 0.2f, 0.22f, 1.f}, 0.3f);
    static const MaterialPtr light = [] {
        auto m = MakeLitMaterial({1.f, 0.95f, 0.7f, 1.f}, 0.5f);
        m->emission = {0.9f, 0.85f, 0.55f};
        return m;
    }();
    std::vector<ModelPart> parts;
    // Positions are relative to the parent part, or to the root when the parent is empty: the
    // cab's 0.72 on a body at 1.45 puts its centre 2.17 above the ground. Parents are added before
    // their children and found by exact name; keep to both when adding parts.
    auto part = [&](std::string n, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos, std::string parent = {},
                    glm::vec3 euler = {}, glm::vec3 scale = glm::vec3(1.f)) {
        ModelPart p;
        p.name = std::move(n);
        p.mesh = std::move(mesh);
        p.material = std::move(mat);
        p.position = pos;
        p.eulerAngles = euler;
        p.scale = scale;
        p.parent = std::move(parent);
        parts.push_back(std::move(p));
    };
    part("Body", body, paint, {0.f, 1.45f, 0.f});
    part("Cab", cab, paint, {0.f, 0.72f, -0.35f}, "Body");
    part("Glass", glass, window, {0.f, 0.8f, -0.25f}, "Body");
    part("StackL", stack, chrome, {-0.7f, 1.f, -1.5f}, "Body");
    part("StackR", stack, chrome, {0.7f, 1.f, -1.5f}, "Body");
    part("FrontBar", bar, chrome, {0.f, -0.2f, 2.2f}, "Body");
    part("RearBar", bar, chrome, {0.f, -0.2f, -2.2f}, "Body");
    // The capsule stands along y, so 90 degrees about z lays it across the truck.
    part("FrontAxle", axle, dark, {0.f, 0.9f, 1.45f}, {}, {0.f, 0.f, 90.f});
    part("RearAxle", axle, dark, {0.f, 0.9f, -1.45f}, {}, {0.f, 0.f, 90.f});
    part("LampL", lamp, light, {-0.75f, 0.05f, 2.15f}, "Body");
    part("LampR", lamp, light, {0.75f, 0.05f, 2.15f}, "Body");
    const char* wheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        // Odd indices go to the right and the first two to the front, matching the order of the
        // names: i = 2 gives x = -1.45, z = -1.45, which is WheelRL.
        const float x = (i % 2 ? 1.f : -1.f) * 1.45f, z = i < 2 ? 1.45f : -1.45f;
        // Height 0.9 is the tyre's outer radius, 0.5 for the ring plus 0.4 for the tube, so the
        // tread just meets y = 0. The y scale of 1.25 acts along the wheel's own axis, widening
        // the tyre without changing its radius.
        part(wheels[i], tyre, rubber, {x, 0.9f, z}, {}, {0.f, 0.f, 90.f}, {1.f, 1.25f, 1.f});
        // The hub is given no rotation of its own; as a child it takes the wheel's.
        part(std::string(wheels[i]) + "Hub", hub, chrome, {0.f, 0.f, 0.f}, wheels[i]);
    }
    return BuildModel(name, parts);
}

void BuildRenderShowcase() {
    SetUpWorld();
    Camera* camera = AddCamera({-3.5f, 4.2f, -9.5f}, {1.5f, 1.2f, 5.f});

    Prop("Ground", Shapes::Plane(240.f, 240.f, 1, 1.f), Textured(MakeDirtTexture(), {40.f, 40.f}, 0.05f), {0, 0, 0});
    BuildShowcaseTruck("Truck", 0.85f, 0.12f, 0.1f)->transform().SetPositionAndRotation({0.f, 0.f, 2.f},
                                                                                        EulerToQuat({0.f, -25.f, 0.f}));
    BuildShowcaseTruck("Rival", 0.15f, 0.35f, 0.85f)->transform().SetPositionAndRotation({-9.f, 0.f, 16.f},
                                                                                         EulerToQuat({0.f, 140.f, 0.f}));

    const MaterialPtr ramp = Textured(MakeStripeTexture(), {2.f, 3.f}, 0.2f);
    Prop("Ramp", Shapes::Wedge({4.f, 1.6f, 6.f}), ramp, {7.f, 0.8f, 8.f}, {0.f, -10.f, 0.f});

    const MeshPtr barrel = Shapes::Cylinder(0.42f, 1.15f, 22);
    const MaterialPtr red = MakeLitMaterial({0.8f, 0.14f, 0.08f, 1.f}, 0.6f);
    const MaterialPtr blue = MakeLitMaterial({0.12f, 0.3f, 0.7f, 1.f}, 0.6f);
    Prop("Barrel", barrel, red, {-4.2f, 0.575f, 4.5f});
    Prop("Barrel", barrel, red, {-3.2f, 0.575f, 5.3f});
    Prop("Barrel", barrel, blue, {-4.0f, 0.575f, 5.8f});
    // This barrel lies on its side, so its height is the radius, 0.42, instead of half the length,
    // 0.575, as for the standing ones.
    Prop("Barrel", barrel, blue, {3.8f, 0.42f, 1.0f}, {90.f, 30.f, 0.f});

    const MaterialPtr wood = Textured(MakeCrateTexture(), {1.f, 1.f}, 0.15f);
    const MeshPtr crate = Shapes::Box({1.3f, 1.3f, 1.3f});
    Prop("Crate", crate, wood, {-6.5f, 0.65f, 7.5f}, {0.f, 20.f, 0.f});
    Prop("Crate", crate, wood, {-5.1f, 0.65f, 8.2f}, {0.f, -8.f, 0.f});
    // Rests on the two below: one crate of 1.3 plus half a crate, 0.65, gives 1.95.
    Prop("Crate", crate, wood, {-5.9f, 1.95f, 7.9f}, {0.f, 40.f, 0.f});

    const MeshPtr tyre = Shapes::Torus(0.45f, 0.25f, 24, 12);
    const MaterialPtr rubber = MakeLitMaterial({0.08f, 0.08f, 0.09f, 1.f}, 0.15f);
    // The tube's radius is 0.25, so each tyre adds 0.5: centres at 0.25, 0.75 and 1.25 leave them
    // just touching.
    for (int i = 0; i < 3; ++i) Prop("TyreStack", tyre, rubber, {3.5f, 0.25f + i * 0.5f, 13.f});
    for (int i = 0; i < 2; ++i) Prop("TyreStack", tyre, rubber, {4.9f, 0.25f + i * 0.5f, 13.4f});

    const MeshPtr post = Shapes::Capsule(0.18f, 1.6f, 12, 4);
    const MaterialPtr white = MakeLitMaterial({0.9f, 0.9f, 0.88f, 1.f}, 0.4f);
    const MeshPtr wall = Shapes::RoundedBox({6.f, 1.2f, 0.6f}, 0.15f, 2);
    const MaterialPtr concrete = MakeLitMaterial({0.62f, 0.62f, 0.6f, 1.f}, 0.1f);
    // Segments are 6 wide and set 6.4 apart, which leaves gaps of 0.4.
    for (int i = -3; i <= 3; ++i) Prop("Wall", wall, concrete, {i * 6.4f, 0.6f, 24.f});
    for (int i = 0; i < 6; ++i) Prop("Post", post, white, {-10.f + i * 4.f, 0.8f, 21.f});
    Prop("Ball", Shapes::Sphere(0.7f, 24, 16), MakeLitMaterial({1.f, 0.75f, 0.1f, 1.f}, 0.8f), {2.8f, 0.7f, -1.5f});

    // Effects.
    auto boom = Looping(ParticlePresets::Explosion(), 1.2f);
    SpawnParticles(boom, {-3.2f, 0.8f, 13.5f}, nullptr, "Explosion");
    SpawnParticles(ParticlePresets::Smoke(), {-3.2f, 0.5f, 13.5f}, nullptr, "Smoke");
    SpawnParticles(ParticlePresets::Smoke(), {9.f, 0.3f, 16.f}, nullptr, "Smoke");
    SpawnParticles(Looping(ParticlePresets::Sparks(), 0.7f), {5.2f, 1.6f, 5.5f}, nullptr, "Sparks");
    auto confetti = Looping(ParticlePresets::Confetti(), 2.5f);
    SpawnParticles(confetti, {-1.5f, 0.5f, 9.f}, nullptr, "Confetti");

    // Not Camera::main(): a scene being loaded has not woken its camera yet.
    auto* blur = camera->gameObject()->AddComponent<FocusBlur>();
    blur->focusSize = 0.75f;
    blur->falloff = 0.45f;
    blur->strength = 0.9f;
}

// `meshes` counts the ground too, so the loop adds one prop fewer; 0 or 1 leaves just the ground.
void BuildRenderBenchScene(int meshes, int particles) {
    SetUpWorld();
    AddCamera({0.f, 9.f, -14.f}, {0.f, 0.f, 10.f});
    Prop("Ground", Shapes::Plane(200.f, 200.f), MakeLitMaterial({0.5f, 0.45f, 0.38f, 1.f}, 0.05f), {0, 0, 0});
    const MeshPtr shapes[] = {Shapes::Box(), Shapes::RoundedBox(glm::vec3(1.f), 0.2f), Shapes::Cylinder(0.5f, 1.f),
                              Shapes::Sphere(0.5f), Shapes::Torus(0.4f, 0.2f)};
    std::vector<MaterialPtr> mats;
    for (int i = 0; i < 8; ++i)
        mats.push_back(MakeLitMaterial({0.3f + 0.08f * i, 0.8f - 0.07f * i, 0.35f + 0.05f * (i % 3), 1.f}, 0.1f * i));
    const int perRow = 20;
    for (int i = 0; i < meshes - 1; ++i) {
        // The remainder gives the column and integer division the row: i = 45 is column 5 of row
        // 2, at x = -11, z = 4.8.
        const float x = (i % perRow - perRow / 2) * 2.2f, z = (i / perRow) * 2.4f;
        // Five shapes and eight materials have no common factor, so a pairing comes back only
        // after 40 props.
        Prop("Prop", shapes[i % 5], mats[i % 8], {x, 0.6f, z}, {0.f, i * 17.f, 0.f});
    }
    const int systems = 5;
    for (int i = 0; i < systems; ++i) {
        ParticleSettings s = ParticlePresets::Smoke();
        s.maxParticles = particles / systems;
        s.startLifetime = 4.f;
        // At a third of the cap per second the pool fills in about 3 seconds, before the first
        // particles die at 4. Emission then outpaces deaths, so the cap holds the live count
        // steady: a cap of 200 is fed at about 67 a second.
        s.rateOverTime = static_cast<float>(s.maxParticles) / 3.f;
        s.blend = i % 2 ? ParticleBlend::Additive : ParticleBlend::Alpha;
        SpawnParticles(s, {(i - 2) * 6.f, 0.5f, 8.f}, nullptr, "BenchParticles");
    }
}

}  // namespace content
