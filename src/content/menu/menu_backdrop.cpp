// The menu's own 3D backdrop, used when the showroom brings none: a turntable with a truck on it,
// lit by a low sun, under a dusky sky.
#include "content/menu/menu_backdrop.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/sky.h"

using namespace engine;

namespace content {

namespace {

// Turns the turntable slowly, in real time so it keeps turning behind a paused menu.
class Turntable : public Component {
public:
    // At 12 degrees per second a full turn takes 30 seconds.
    float degreesPerSecond = 12.f;

protected:
    // Adds to the current yaw and writes the other two angles back unchanged, so the turn goes on
    // from the pose the object was given. At 60 frames per second a step is 0.2 degrees.
    void Update() override {
        glm::vec3 e = transform().LocalEulerAngles();
        e.y += degreesPerSecond * Time::UnscaledDeltaTime();
        transform().SetLocalEulerAngles(e);
    }
};

// Position and angles are relative to the parent, so parts of the truck move with it. Mesh and
// material arrive as copies of the caller's handles and only those copies are moved from, so one
// mesh can be passed again for the next part.
GameObject* Part(const std::string& name, GameObject* parent, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos,
                 glm::vec3 euler = glm::vec3(0.f)) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalEulerAngles(euler);
    g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return g;
}

}  // namespace

GameObject* BuildMenuBackdrop() {
    RenderSettings& rs = RenderSettings::Get();
    // Resets the shared render settings to their defaults, so nothing from an earlier scene shows
    // through. This must come before the assignments below, or it would wipe them.
    rs = RenderSettings{};
    SkyOptions sky;
    sky.zenith = {0.10f, 0.12f, 0.28f};
    sky.horizon = {0.95f, 0.52f, 0.30f};
    sky.mountains = {0.22f, 0.16f, 0.22f};
    sky.mountainHeight = 7.f;
    sky.cloudCover = 0.35f;
    sky.rotation = 200.f;
    rs.skybox = MakeSkyMaterial(sky);
    // Derived from the horizon, here {0.76, 0.416, 0.24}, so distant ground fades into a colour
    // close to the sky behind it.
    rs.fogColor = sky.horizon * 0.8f;
    rs.fogDensity = 0.012f;
    rs.ambientSkyColor = {0.45f, 0.40f, 0.55f};

    // All objects hang from this root and go with it. The sky, fog and ambient light do not: they
    // are global settings and stay when the root is removed.
    GameObject* root = GameObject::Create("MenuBackdrop");
    GameObject* sun = GameObject::Create("Sun", root);
    sun->transform().SetEulerAngles({28.f, -40.f, 0.f});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.15f;
    light->color = {1.f, 0.82f, 0.62f};

    Part("Ground", root, Shapes::Plane(160.f, 160.f), MakeLitMaterial({0.20f, 0.19f, 0.21f, 1.f}, 0.1f), {0.f, 0.f, 0.f});
    // The disc is 0.3 high and centred at 0.15, so it rests on the ground with its top at 0.3, the
    // height used for the rim and the truck.
    Part("Turntable", root, Shapes::Cylinder(4.2f, 0.3f, 48), MakeLitMaterial({0.12f, 0.13f, 0.16f, 1.f}, 0.6f),
         {0.f, 0.15f, 0.f});
    Part("TurntableRim", root, Shapes::Torus(4.2f, 0.08f, 48, 8), MakeLitMaterial({1.f, 0.42f, 0.08f, 1.f}, 0.8f),
         {0.f, 0.3f, 0.f});

    // A monster truck: chunky body and cab on four big tyres.
    GameObject* truck = GameObject::Create("Truck", root);
    truck->transform().SetLocalPosition({0.f, 0.3f, 0.f});
    truck->transform().SetLocalEulerAngles({0.f, 215.f, 0.f});
    // The component is on the truck, so the truck turns while the disc and rim stand still.
    truck->AddComponent<Turntable>();
    auto paint = MakeLitMaterial({0.86f, 0.16f, 0.10f, 1.f}, 0.7f);
    auto dark = MakeLitMaterial({0.08f, 0.08f, 0.09f, 1.f}, 0.2f);
    auto chrome = MakeLitMaterial({0.55f, 0.56f, 0.6f, 1.f}, 0.9f);
    auto glass = MakeLitMaterial({0.15f, 0.22f, 0.3f, 1.f}, 0.95f);
    Part("Chassis", truck, Shapes::Box({1.6f, 0.35f, 3.6f}), dark, {0.f, 1.25f, 0.f});
    Part("Body", truck, Shapes::RoundedBox({2.3f, 0.75f, 4.1f}, 0.18f), paint, {0.f, 1.85f, 0.f});
    Part("Cab", truck, Shapes::RoundedBox({2.0f, 0.75f, 1.8f}, 0.2f), paint, {0.f, 2.55f, -0.25f});
    // Slightly wider than the cab, 2.04 against 2.0, so the glass stands out by 0.02 on each side
    // instead of vanishing inside the paint.
    Part("Windows", truck, Shapes::Box({2.04f, 0.45f, 1.5f}), glass, {0.f, 2.6f, -0.25f});
    Part("Bumper", truck, Shapes::Box({2.4f, 0.25f, 0.25f}), chrome, {0.f, 1.45f, 2.15f});
    Part("Lightbar", truck, Shapes::Box({1.6f, 0.12f, 0.2f}), chrome, {0.f, 2.98f, 0.3f});
    const MeshPtr tyre = Shapes::Cylinder(0.95f, 0.8f, 28);
    // Longer than the tyre is wide, 0.84 against 0.8, so the hub shows on both faces.
    const MeshPtr hub = Shapes::Cylinder(0.45f, 0.84f, 16);
    for (int i = 0; i < 4; ++i) {
        // Odd i is the +x side and i below 2 the +z end. The height equals the tyre's radius of
        // 0.95, so the wheels just touch the turntable.
        const glm::vec3 at{i % 2 ? 1.35f : -1.35f, 0.95f, i < 2 ? 1.4f : -1.4f};
        // The quarter turn about z lays the upright cylinder on its side, with its axis along the
        // axle.
        Part("Tyre", truck, tyre, dark, at, {0.f, 0.f, 90.f});
        Part("Hub", truck, hub, chrome, at, {0.f, 0.f, 90.f});
    }

    // Props around the set: stacked tyres and barrels catching the sun.
    auto barrel = MakeLitMaterial({0.95f, 0.55f, 0.08f, 1.f}, 0.4f);
    const MeshPtr barrelMesh = Shapes::Cylinder(0.45f, 1.2f, 18);
    const glm::vec3 barrels[] = {{-7.f, 0.6f, 3.f}, {-7.8f, 0.6f, 3.8f}, {6.5f, 0.6f, 4.5f}, {7.3f, 0.6f, 3.6f}};
    for (const glm::vec3& at : barrels) Part("Barrel", root, barrelMesh, barrel, at);
    const MeshPtr stack = Shapes::Torus(0.7f, 0.3f, 20, 8);
    // Steps of 0.55 are a little less than the 0.6 thickness of a ring, so the stacked tyres press
    // into each other by 0.05.
    for (int i = 0; i < 3; ++i) Part("TyreStack", root, stack, dark, {-6.2f, 0.3f + float(i) * 0.55f, 7.f});
    Part("Crate", root, Shapes::Box({1.6f, 1.6f, 1.6f}), MakeLitMaterial({0.55f, 0.40f, 0.22f, 1.f}, 0.1f),
         {6.8f, 0.8f, 8.f}, {0.f, 20.f, 0.f});

    GameObject* cam = GameObject::Create("Main Camera", root);
    cam->SetTag("MainCamera");
    // Aimed right of the truck, so it stands clear of the buttons on the right.
    cam->transform().SetPosition({2.4f, 4.2f, -13.5f});
    // Must follow SetPosition, since the direction is worked out from where the camera stands.
    cam->transform().LookAt({3.4f, 1.6f, 0.f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.f;
    // Well beyond the ground, which reaches 80 units from the centre, so its far edge is not
    // clipped.
    camera->farClipPlane = 400.f;
    return root;
}

}  // namespace content
