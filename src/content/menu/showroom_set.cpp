// The showroom's 3D set: a dark garage hall with a row of lit plinths, every player truck on one,
// a spotlight and turntable for the shown truck, and the showroom camera. Also the menu backdrop.
#include "content/menu/showroom_parts.h"

#include "content/data/content_db.h"
#include "content/trucks/truck_model.h"
#include "game/menus/vehicle_selection.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>

namespace content {
using namespace engine;

namespace {

// The floor lies at y 0, so the plinth tops, the trucks' height and the spotlight's parts are all
// measured from this value.
constexpr float kPlinthHeight = 0.3f;
constexpr float kPlinthRadius = 3.6f;
constexpr float kRestYaw = 205.f;  // nose toward the camera's side of the hall
constexpr int kBuiltAtOnce = 2;    // the shown truck and its neighbour; the rest follow

// Builds the truck models still missing, one per frame, the shown one first.
class ShowroomTruckLoader : public Component {
public:
    // `def` points into the ContentDb's truck list, so that list must stay alive and unmoved until
    // `pending` has run empty.
    struct Pending {
        Ref<GameObject> truck;
        const TruckDef* def = nullptr;
    };
    std::vector<Pending> pending;
    // Unset until LinkShowroomSet runs; until then Update takes the entries from the front of the
    // list.
    Ref<VehicleSelection> selection;

    // Static, so BuildShowroomSet can dress the first trucks at once, without waiting for a frame
    // of the loader.
    static void Dress(GameObject* truck, const TruckDef& def) {
        GameObject* model = BuildTruckModel(def, truck);
        model->transform().SetLocalPosition(glm::vec3(0.f));
    }

protected:
    void Update() override {
        if (pending.empty()) return;
        size_t pick = 0;
        if (VehicleSelection* vs = selection.Get()) {
            const int shown = vs->currentVehicle;
            // Nearness is the gap between truck indices. With truck 5 shown and 2 to 7 waiting in
            // order, the models come as 5, 4, 6, 3, 7, 2: min_element returns the first of equals,
            // so 4 goes before 6. The choice is made anew each frame, so browsing on changes the
            // order at once.
            auto distance = [shown](const Pending& p) { return std::abs(p.def->index - shown); };
            pick = static_cast<size_t>(std::min_element(pending.begin(), pending.end(),
                                                        [&](const Pending& a, const Pending& b) {
                                                            return distance(a) < distance(b);
                                                        }) -
                                       pending.begin());
        }
        // The entry is erased even when its truck no longer resolves, so the list shrinks by one
        // each frame and ends.
        if (GameObject* t = pending[pick].truck.Get()) Dress(t, *pending[pick].def);
        pending.erase(pending.begin() + static_cast<long>(pick));
    }
};

// Slides the spotlight over the shown truck and turns that truck slowly; the others settle back.
class ShowroomSpotlight : public Component {
public:
    Ref<VehicleSelection> selection;
    float turnSpeed = 14.f;  // degrees per second
    float follow = 6.f;      // per second

protected:
    void Update() override {
        VehicleSelection* vs = selection.Get();
        if (!vs) return;
        // Real time: the consent question stops game time over the menu backdrop.
        const float dt = Time::UnscaledDeltaTime();
        GameObject* shown = vs->ShownVehicle();
        if (shown) {
            glm::vec3 p = transform().Position();
            // Only x follows the truck; y and z stay, because the beam, pool and ring carry their
            // own heights below this object.
            const glm::vec3 want{shown->transform().Position().x, p.y, p.z};
            // The exponential makes the glide independent of frame rate: at 60 frames a second
            // each step covers 1 - exp(-6/60), about 9.5% of the remaining way, and it can't
            // overshoot.
            transform().SetPosition(p + (want - p) * (1.f - std::exp(-follow * dt)));
        }
        // With no shown truck, `shown` is null and matches none of the trucks, so all of them
        // settle back to rest.
        for (const auto& r : vs->vehicles) {
            GameObject* t = r.Get();
            if (!t) continue;
            // The angle is read back from the transform and not stored here, so a truck that stops
            // being shown eases home from wherever it had turned to. A full turn at 14 degrees per
            // second takes about 26 seconds.
            float yaw = t->transform().LocalEulerAngles().y;
            yaw = t == shown ? yaw + turnSpeed * dt : LerpAngle(yaw, kRestYaw, 1.f - std::exp(-3.f * dt));
            t->transform().SetLocalEulerAngles({0.f, yaw, 0.f});
        }
    }
};

// One floor tile of 64 by 64 RGBA pixels. The light line runs along two edges only, since the
// neighbouring repeat supplies the other two and the floor shows an even grid.
std::shared_ptr<Texture> FloorTexture() {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 64;
    t->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool line = x < 2 || y < 2;
            // A fixed arithmetic pattern instead of random numbers, so the floor looks the same on
            // every run. Pixel (5, 3) gives 818 % 17 = 2, a grain of 0.118 and a brightness of
            // 0.173, stored as 44 in red.
            const float grain = static_cast<float>((x * 73 + y * 151) % 17) / 17.f;
            const float v = line ? 0.30f : 0.17f + grain * 0.025f;
            uint8_t* px = &t->rgba[static_cast<size_t>(y * 64 + x) * 4];
            px[0] = static_cast<uint8_t>(v * 255.f);
            px[1] = static_cast<uint8_t>(v * 1.02f * 255.f);
            // The brightest value is 0.30 * 1.1 = 0.33, or 84 of 255, so the casts to a byte can't
            // overflow. Raising the brightness above about 0.9 would break that.
            px[2] = static_cast<uint8_t>(v * 1.1f * 255.f);
            px[3] = 255;
        }
    return t;
}

// Unlit, so the colour shows at full strength whatever the lights do. Each call makes a new
// material; keep the result to share it.
MaterialPtr Glow(glm::vec3 colour) {
    auto m = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(colour, 1.f));
    return m;
}

// `pos` and `euler` are relative to `parent`. The hall, plinth and spotlight pieces pass false for
// `shadows`, which leaves the shadow casting to the trucks.
GameObject* Prop(const char* name, GameObject* parent, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos,
                 glm::vec3 euler = {}, bool shadows = true) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalEulerAngles(euler);
    auto* r = g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    r->castShadows = shadows;
    return g;
}

// An open cone, wide end down: the visible beam of the spotlight.
MeshPtr Beam(float top, float bottom, float height) {
    auto m = std::make_shared<Mesh>();
    const int n = 28;
    // Runs to n inclusive: the last pair of vertices repeats the first one's place and closes the
    // seam without wrapping the indices.
    for (int i = 0; i <= n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / n;
        const glm::vec3 d{std::sin(a), 0.f, std::cos(a)};
        m->AddVertex(d * top + glm::vec3(0.f, height, 0.f), d, {0.f, 0.f});
        m->AddVertex(d * bottom, d, {0.f, 1.f});
    }
    for (int i = 0; i < n; ++i) {
        const uint32_t a = static_cast<uint32_t>(i * 2);
        // Even vertices are on the top rim and odd ones on the bottom. For i = 27 the corners are
        // 54, 56, 57, 55, and 57 is the last of the 58 vertices.
        m->AddQuad(a, a + 2, a + 3, a + 1);
    }
    Shapes::FixWinding(*m);
    m->MarkChanged();
    return m;
}

void Lighting() {
    RenderSettings& rs = RenderSettings::Get();
    // Starts from the defaults, so no setting of the previously shown scene carries over into
    // these shared settings.
    rs = RenderSettings{};
    rs.skybox = nullptr;
    rs.ambientSkyColor = {0.36f, 0.38f, 0.46f};
    rs.ambientGroundColor = {0.16f, 0.14f, 0.13f};
    // The same colour as the camera's background in BuildShowroomSet, so the ends of the hall fade
    // into it without an edge. Change both together.
    rs.fogColor = {0.035f, 0.04f, 0.055f};
    rs.fogDensity = 0.018f;
    rs.shadowDistance = 40.f;
}

// `length` is the distance from the first truck to the last; the floor, wall and neon lines reach
// 40 units past each end.
void BuildHall(GameObject* env, float length) {
    GameObject* hall = GameObject::Create("Hall", env);
    const float mid = length * 0.5f;
    auto floor = MakeLitMaterial(glm::vec4(1.f), 0.55f);
    floor->texture = FloorTexture();
    // One repeat covers 3 units both ways, so the tiles stay square for any row length. With five
    // trucks the length is 36 and the floor repeats 116 / 3 times along X.
    floor->textureTiling = {(length + 80.f) / 3.f, 80.f / 3.f};
    Prop("Floor", hall, Shapes::Plane(length + 80.f, 80.f), floor, {mid, 0.f, 0.f}, {}, false);

    auto wall = MakeLitMaterial({0.13f, 0.14f, 0.17f, 1.f}, 0.2f);
    Prop("BackWall", hall, Shapes::Box({length + 80.f, 12.f, 0.6f}), wall, {mid, 6.f, 8.5f}, {}, false);
    auto orange = Glow({1.f, 0.55f, 0.12f});
    auto cyan = Glow({0.25f, 0.8f, 1.f});
    // The wall's near face is at z 8.5 - 0.3 = 8.2, and this 0.1 deep bar spans 8.1 to 8.2, so it
    // sits on the wall and not inside it.
    Prop("NeonLow", hall, Shapes::Box({length + 80.f, 0.12f, 0.1f}), orange, {mid, 1.1f, 8.15f}, {}, false);
    Prop("NeonHigh", hall, Shapes::Box({length + 80.f, 0.08f, 0.1f}), cyan, {mid, 6.4f, 8.15f}, {}, false);
    const MeshPtr strip = Shapes::Box({0.16f, 4.6f, 0.1f});
    const MeshPtr pillar = Shapes::Box({0.9f, 12.f, 0.9f});
    auto steel = MakeLitMaterial({0.32f, 0.33f, 0.36f, 1.f}, 0.6f);
    // Starting half a spacing before the first truck puts the pillars in the gaps. For three
    // trucks at 0, 9 and 18 they stand at -4.5, 4.5, 13.5 and 22.5.
    for (float x = -kShowroomSpacing * 0.5f; x < length + kShowroomSpacing; x += kShowroomSpacing) {
        Prop("Pillar", hall, pillar, steel, {x, 6.f, 7.8f}, {}, false);
        Prop("Strip", hall, strip, orange, {x - 0.6f, 3.75f, 7.3f}, {}, false);
        Prop("Strip", hall, strip, orange, {x + 0.6f, 3.75f, 7.3f}, {}, false);
    }
    // Roof trusses catching a little light above the row.
    const MeshPtr beam = Shapes::Box({0.5f, 0.7f, 30.f});
    // Unlike the pillars, these start at 0 and so hang directly above the trucks.
    for (float x = 0.f; x < length + kShowroomSpacing; x += kShowroomSpacing)
        Prop("Truss", hall, beam, steel, {x, 10.f, -4.f}, {}, false);
}

void BuildPlinth(GameObject* env, glm::vec3 at) {
    // The meshes and materials are made on the first call and shared by all plinths, also those of
    // later showrooms, so changing one changes them all.
    static const MeshPtr base = Shapes::Cylinder(kPlinthRadius, kPlinthHeight, 40);
    static const MeshPtr ring = Shapes::Torus(kPlinthRadius, 0.06f, 48, 6);
    static const MeshPtr lamp = Shapes::Box({1.2f, 0.25f, 1.2f});
    static const MaterialPtr top = MakeLitMaterial({0.2f, 0.21f, 0.24f, 1.f}, 0.75f);
    static const MaterialPtr glow = Glow({1.f, 0.5f, 0.1f});
    static const MaterialPtr lampGlow = Glow({1.f, 0.93f, 0.78f});
    GameObject* plinth = Prop("Plinth", env, base, top, at + glm::vec3(0.f, kPlinthHeight * 0.5f, 0.f), {}, false);
    // Relative to the plinth's middle, so half the height puts the ring at the top edge.
    Prop("Ring", plinth, ring, glow, {0.f, kPlinthHeight * 0.5f, 0.f}, {}, false);
    Prop("Lamp", env, lamp, lampGlow, at + glm::vec3(0.f, 9.5f, 0.f), {}, false);
}

// The spotlight is made of glowing shapes only and holds no light source. It is built at x 0, and
// ShowroomSpotlight moves the whole group along the row.
GameObject* BuildSpotlight(GameObject* env) {
    GameObject* spot = GameObject::Create("Spotlight", env);
    auto beam = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1.f, 0.9f, 0.7f, 0.09f));
    beam->blend = BlendMode::Additive;
    // The cone stands on the plinth top at 0.3 and ends at 9.7, level with the lamp that hangs at
    // 9.5.
    Prop("Beam", spot, Beam(0.5f, kPlinthRadius * 0.95f, 9.4f), beam, {0.f, kPlinthHeight, 0.f}, {}, false);
    auto pool = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1.f, 0.85f, 0.6f, 0.16f));
    pool->blend = BlendMode::Additive;
    // Raised a little above the plinth top, so the two surfaces don't flicker through each other.
    Prop("Pool", spot, Shapes::Cylinder(kPlinthRadius * 1.05f, 0.02f, 40), pool, {0.f, kPlinthHeight + 0.02f, 0.f}, {},
         false);
    Prop("Ring", spot, Shapes::Torus(kPlinthRadius + 0.05f, 0.09f, 48, 6), Glow({1.f, 0.8f, 0.3f}),
         {0.f, kPlinthHeight * 0.9f, 0.f}, {}, false);
    return spot;
}

}  // namespace

ShowroomSet BuildShowroomSet(const ContentDb& db) {
    Lighting();
    ShowroomSet set;
    set.environment = GameObject::Create("ShowroomEnvironment");
    GameObject* env = set.environment;
    // The max keeps the unsigned subtraction from wrapping when there are no trucks: none or one
    // gives 0, five give 36.
    const float length = kShowroomSpacing * static_cast<float>(std::max<size_t>(1, db.trucks.size()) - 1);
    BuildHall(env, length);

    GameObject* sun = GameObject::Create("KeyLight", env);
    sun->transform().SetEulerAngles({58.f, 28.f, 0.f});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.f, 0.95f, 0.86f};
    light->intensity = 1.1f;

    auto* loader = env->AddComponent<ShowroomTruckLoader>();
    for (const TruckDef& def : db.trucks) {
        // The place comes from the truck's index and not from its position in the list, so the
        // indices must be distinct and run from 0 to fit the hall's length.
        const glm::vec3 at{kShowroomSpacing * static_cast<float>(def.index), 0.f, 0.f};
        BuildPlinth(env, at);
        GameObject* truck = GameObject::Create("Truck" + std::to_string(def.index), env);
        truck->transform().SetLocalPosition(at + glm::vec3(0.f, kPlinthHeight + TruckRideHeight(def), 0.f));
        truck->transform().SetLocalEulerAngles({0.f, kRestYaw, 0.f});
        // Built inactive so the health component wakes with this truck's numbers.
        truck->SetActive(false);
        auto* health = truck->AddComponent<DamageManager>();
        health->HP = def.HP;
        health->hitDamage = def.hitDamage;
        health->doDestroyOnDead = false;
        truck->SetActive(true);
        if (def.index < kBuiltAtOnce)
            ShowroomTruckLoader::Dress(truck, def);
        else
            loader->pending.push_back({truck, &def});
        set.trucks.push_back(truck);
    }
    set.spotlight = BuildSpotlight(env);
    set.spotlight->AddComponent<ShowroomSpotlight>();

    set.camera = GameObject::Create("Showroom Camera", env);
    set.camera->SetTag("MainCamera");
    // The camera starts at the first truck in the list; an empty list falls back to the origin.
    const glm::vec3 first = set.trucks.empty() ? glm::vec3(0.f) : set.trucks[0]->transform().Position();
    set.camera->transform().SetPosition(first + kShowroomCameraOffset);
    set.camera->transform().LookAt(first + kShowroomLookOffset);
    auto* cam = set.camera->AddComponent<Camera>();
    cam->fieldOfView = 50.f;
    cam->farClipPlane = 200.f;
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0.035f, 0.04f, 0.055f, 1.f};
    return set;
}

// Wires the set's helpers to the showroom once it exists.
void LinkShowroomSet(const ShowroomSet& set, VehicleSelection* selection) {
    // Needs a set made by BuildShowroomSet, whose environment and spotlight exist. Until the link
    // is made the spotlight and turntable stand still.
    if (auto* l = set.environment->GetComponent<ShowroomTruckLoader>()) l->selection = selection;
    if (auto* s = set.spotlight->GetComponent<ShowroomSpotlight>()) s->selection = selection;
}

}  // namespace content
