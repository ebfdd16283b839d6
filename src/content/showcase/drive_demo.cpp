/*
 * Builds a walled arena where the player's truck fights three computer-driven rivals among ramps
 * and crates. BuildDriveDemo sets up the scene and makes all four trucks through DressedTruck;
 * from then on the components run it. Input goes each frame to the player's controller and guns,
 * and a camera trails the truck. Damage messages lower a truck's DemoHealth, which at zero
 * shatters the truck and adds it to a list shared by all trucks. DemoRespawner, on an object of
 * its own, works through that list and brings the trucks back.
 */
#include "content/showcase/drive_demo.h"

#include "content/showcase/render_showcase.h"
#include "content/showcase/showcase_textures.h"
#include "content/showcase/weapons_demo.h"
#include "engine/runtime/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/sky.h"
#include "packages/vehicle/ai_driver.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/fx/shatter.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/weapons/ai_fire_control.h"
#include "packages/weapons/damage.h"
#include "packages/weapons/weapon_rig.h"

namespace content {
using namespace engine;
using pkg::vehicle::VehicleController;

namespace {

// Keyboard, mouse and gamepad onto the truck's controller and guns.
class DemoDriverInput : public Component {
public:
    Ref<VehicleController> truck;
    Ref<pkg::weapons::WeaponRig> rig;

protected:
    void Update() override {
        VehicleController* v = truck.Get();
        if (!v) return;
        if (pkg::weapons::WeaponRig* r = rig.Get()) {
            // Asked for on every frame the key or button is held, not just on the first press.
            if (Input::GetKey(Key::J) || Input::GetMouseButton(0)) r->Launch(0);
            if (Input::GetKey(Key::K) || Input::GetMouseButton(1)) r->Launch(1);
        }
        // Brake held while rolling forward brakes; held at a standstill it reverses.
        const float throttle = Input::GetAxis("Throttle") - Input::GetAxis("Brake");
        v->SetInputs(throttle, Input::GetAxis("Horizontal"), 0.f, Input::GetKey(Key::Space),
                     Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift));
    }
};

// Behind and above the truck, turning with it a little late, so speed and slides read well.
class DemoFollowCamera : public Component {
public:
    Ref<GameObject> target;
    float distance = 10.f;
    float height = 4.2f;

protected:
    void LateUpdate() override {
        GameObject* t = target.Get();
        if (!t) return;
        const glm::vec3 tp = t->transform().Position();
        glm::vec3 fwd = t->transform().Forward();
        fwd.y = 0.f;
        // A truck standing on its nose or tail has almost no forward direction left once
        // flattened; normalising that would give invalid numbers, so a fixed direction steps in.
        if (glm::dot(fwd, fwd) < 1e-4f) fwd = kForward;
        fwd = glm::normalize(fwd);
        const glm::vec3 want = tp - fwd * distance + glm::vec3(0.f, height, 0.f);
        // Independent of frame rate: at 60 frames a second the camera closes 1 - exp(-5/60), about
        // 8% of the gap, per frame. With game time stopped it is 0 and the camera holds its place.
        const float k = 1.f - std::exp(-5.f * Time::DeltaTime());
        glm::vec3 p = transform().Position();
        // The first frame jumps straight to the wanted place; later frames ease toward it.
        p = m_placed ? p + (want - p) * k : want;
        m_placed = true;
        transform().SetPosition(p);
        // Aims above the truck's origin, which sets the truck a little below the middle of the
        // picture.
        transform().LookAt(tp + glm::vec3(0.f, 1.2f, 0.f));
    }

private:
    bool m_placed = false;
};

// Health for the demo's trucks: hits wear it down; at zero the truck bursts into pieces and a
// moment later drives again from where it started.
class DemoHealth : public Component {
public:
    float maxHealth = 300.f;
    float health = 300.f;
    glm::vec3 spawn{0.f};
    glm::quat spawnRotation{1.f, 0.f, 0.f, 0.f};
    // `at` is the game time, in seconds, at which the truck may return.
    struct Pending {
        Ref<DemoHealth> who;
        double at;
    };
    // Static, so it outlives the trucks and the scene; DemoRespawner empties it when a demo
    // starts.
    static inline std::vector<Pending> s_pending;

protected:
    void Awake() override {
        OnMessage(pkg::weapons::kApplyDamage, [this](const std::any& a) {
            // More hits can arrive after the fatal one. Without this test each would shatter the
            // truck again and queue a second return.
            if (health <= 0.f) return;
            // A message without damage data changes nothing. With 300 health, hits of 100 leave
            // 200, then 100, and the third bursts the truck.
            if (const auto* m = pkg::weapons::AsDamageMessage(a)) health -= m->amount;
            if (health > 0.f) return;
            pkg::fx::ShatterOptions o;
            o.pieces = 14;
            o.force = 8.f;
            pkg::fx::Shatter(gameObject(), o);
            s_pending.push_back({Ref<DemoHealth>(this), Time::GameTime() + 3.0});
        });
    }
};

// Brings wrecked trucks back (a hidden truck's own components don't run).
class DemoRespawner : public Component {
protected:
    // Drops entries left over from an earlier run, whose return times belong to that run.
    void Awake() override { DemoHealth::s_pending.clear(); }
    void Update() override {
        // Returning true removes the entry, which happens when its truck is gone or has just been
        // revived; false keeps it waiting.
        std::erase_if(DemoHealth::s_pending, [](const DemoHealth::Pending& p) {
            DemoHealth* h = p.who.Get();
            if (!h) return true;
            if (Time::GameTime() < p.at) return false;
            GameObject* g = h->gameObject();
            // Place, speed and health are all reset before the truck is made active, so it doesn't
            // reappear at the wreck, still moving or with no health. Without the speed reset it
            // would leave the spawn point with the motion it had when it burst.
            g->transform().SetPositionAndRotation(h->spawn, h->spawnRotation);
            if (auto* rb = g->GetComponent<Rigidbody>()) {
                rb->SetVelocity(glm::vec3(0.f));
                rb->SetAngularVelocity(glm::vec3(0.f));
            }
            h->health = h->maxHealth;
            g->SetActive(true);
            return true;
        });
    }
};

// The collider takes its dimensions from `size` and not from the mesh, so callers must pass the
// size the mesh was built with. There is no rigidbody, so these pieces stay put.
GameObject* Solid(const char* name, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos, glm::vec3 size, glm::vec3 euler = {}) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(pos);
    g->transform().SetEulerAngles(euler);
    g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    g->AddComponent<BoxCollider>()->SetSize(size);
    g->SetLayer(Layers::Ground);
    return g;
}

// A ramp whose collider is its own render mesh, so what you see is what you hit.
void Ramp(glm::vec3 pos, float yaw, glm::vec3 size, const MaterialPtr& mat) {
    MeshPtr wedge = Shapes::Wedge(size);
    GameObject* g = GameObject::Create("Ramp");
    // `pos` is the point on the ground; the wedge is raised by half its height, so a 2.6 high ramp
    // has its origin at 1.3.
    g->transform().SetPosition(pos + glm::vec3(0.f, size.y * 0.5f, 0.f));
    g->transform().SetEulerAngles({0.f, yaw, 0.f});
    g->AddComponent<MeshRenderer>(wedge, mat);
    std::vector<glm::vec3> verts;
    // The positions are copied in the mesh's own order, because its indices are reused unchanged
    // for the collider.
    for (const MeshVertex& v : wedge->vertices) verts.push_back(v.position);
    g->AddComponent<MeshCollider>()->SetMesh(std::move(verts), wedge->indices);
    g->SetLayer(Layers::Ground);
}

// The physics skeleton of a truck, dressed with the showcase truck's body and tyres.
GameObject* DressedTruck(const char* name, glm::vec3 colour, glm::vec3 pos, float yaw, const std::string& tag) {
    pkg::vehicle::VehicleTuning tuning;
    GameObject* truck = pkg::vehicle::BuildTruck(tuning, pos, EulerToQuat({0.f, yaw, 0.f}), name);
    truck->SetTag(tag);
    GameObject* model = BuildShowcaseTruck("Model", colour.r, colour.g, colour.b);
    const char* wheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (const char* w : wheels) {
        GameObject* tyre = model->FindChild(w);
        // The builder's wheel parts are found by name, for example "WheelFL/Wheel". If either side
        // lacks a wheel, that tyre stays on the body model.
        GameObject* visual = truck->FindChild(std::string(w) + "/Wheel");
        if (!tyre || !visual) continue;
        // The tyre moves from the model to the truck's own wheel part, so it turns and steers with
        // that wheel and not with the body.
        tyre->SetParent(visual, false);
        tyre->transform().SetLocalPosition(glm::vec3(0.f));
        // The showcase tyre is 0.7 m; the truck rolls on 1 m wheels.
        tyre->transform().SetLocalScale({1.43f, 1.5f, 1.43f});
    }
    model->SetParent(truck, false);
    model->transform().SetLocalPosition({0.f, -0.9f, 0.f});
    // The weapons hang on the model below the truck, which is why BuildDriveDemo looks for the
    // player's rig among the children.
    MountWeapons(model);
    auto* health = truck->AddComponent<DemoHealth>();
    // The same pose the truck was built with, so a revived truck starts where it first stood.
    health->spawn = pos;
    health->spawnRotation = EulerToQuat({0.f, yaw, 0.f});
    return truck;
}

}  // namespace

void BuildDriveDemo() {
    RenderSettings& rs = RenderSettings::Get();
    // Clears whatever the previous scene left in the shared settings before the demo sets its own.
    rs = RenderSettings{};
    SkyOptions sky;
    sky.rotation = 40.f;
    sky.mountains = {0.38f, 0.36f, 0.44f};
    sky.mountainHeight = 6.f;
    rs.skybox = MakeSkyMaterial(sky);
    // Fog in the sky's horizon colour lets distant ground melt into the sky.
    rs.fogColor = sky.horizon;
    rs.fogDensity = 0.004f;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({48.f, 35.f, 0.f});
    sun->AddComponent<Light>()->intensity = 1.05f;

    auto dirt = MakeLitMaterial(glm::vec4(1.f), 0.05f);
    dirt->texture = MakeDirtTexture();
    dirt->textureTiling = {50.f, 50.f};
    // The walls stand 70 units from the centre, and the ground is 180 across, 20 more beyond each
    // wall.
    const float half = 70.f;
    // The ground's collider is 0.2 thick and lowered by 0.1, so its top lies at y 0, level with
    // the drawn plane.
    Solid("Ground", Shapes::Plane(2 * half + 40.f, 2 * half + 40.f), dirt, {0.f, 0.f, 0.f}, {2 * half + 40.f, 0.2f, 2 * half + 40.f})
        ->GetComponent<BoxCollider>()->SetCenter({0.f, -0.1f, 0.f});

    auto concrete = MakeLitMaterial({0.6f, 0.6f, 0.58f, 1.f}, 0.1f);
    const glm::vec3 wallNS{2 * half, 3.f, 1.5f}, wallEW{1.5f, 3.f, 2 * half};
    Solid("Wall", Shapes::Box(wallNS), concrete, {0.f, 1.5f, half}, wallNS);
    Solid("Wall", Shapes::Box(wallNS), concrete, {0.f, 1.5f, -half}, wallNS);
    Solid("Wall", Shapes::Box(wallEW), concrete, {half, 1.5f, 0.f}, wallEW);
    Solid("Wall", Shapes::Box(wallEW), concrete, {-half, 1.5f, 0.f}, wallEW);

    auto stripes = MakeLitMaterial(glm::vec4(1.f), 0.2f);
    stripes->texture = MakeStripeTexture();
    stripes->textureTiling = {3.f, 4.f};
    Ramp({0.f, 0.f, 22.f}, 0.f, {10.f, 2.6f, 14.f}, stripes);
    Ramp({-30.f, 0.f, -10.f}, 120.f, {10.f, 3.2f, 16.f}, stripes);
    Ramp({34.f, 0.f, -24.f}, -100.f, {9.f, 2.f, 12.f}, stripes);

    // Crates to smash: light dynamic boxes.
    auto wood = MakeLitMaterial(glm::vec4(1.f), 0.15f);
    wood->texture = MakeCrateTexture();
    const MeshPtr crate = Shapes::Box({1.4f, 1.4f, 1.4f});
    // Three layers of four: i % 4 is the column and i / 4, a whole-number division, the layer.
    // Crate 6 stands at x -9 and y 2.15. The steps of 1.5 and 1.45 exceed the 1.4 crate size, so
    // no two crates overlap at the start and get pushed apart.
    for (int i = 0; i < 12; ++i) {
        GameObject* c = GameObject::Create("Crate");
        c->transform().SetPosition({-12.f + (i % 4) * 1.5f, 0.7f + (i / 4) * 1.45f, 8.f});
        c->AddComponent<MeshRenderer>(crate, wood);
        c->AddComponent<BoxCollider>()->SetSize(glm::vec3(1.4f));
        c->AddComponent<Rigidbody>()->SetMass(60.f);
        c->SetLayer(Layers::DestroyableObject);
    }

    GameObject* player = DressedTruck("Player", {0.85f, 0.12f, 0.1f}, {0.f, 0.2f, -20.f}, 0.f, "Player");
    // Set after DressedTruck has attached the body and weapons, so those parts get the player's
    // layer too.
    player->SetLayerRecursively(Layers::Player);
    // Three rivals shoot at one player: the player can take a lot more.
    auto* playerHealth = player->GetComponent<DemoHealth>();
    // Both values are needed: `health` is what hits wear down now, and `maxHealth` is what a
    // respawn restores.
    playerHealth->maxHealth = playerHealth->health = 2500.f;
    GameObject* manager = GameObject::Create("DriveDemo");
    manager->AddComponent<DemoRespawner>();
    auto* input = manager->AddComponent<DemoDriverInput>();
    input->truck = player->GetComponent<VehicleController>();
    auto* playerRig = player->GetComponentInChildren<pkg::weapons::WeaponRig>();
    playerRig->showHud = true;
    input->rig = playerRig;

    const glm::vec3 rivalColours[] = {{0.15f, 0.35f, 0.85f}, {0.2f, 0.7f, 0.25f}, {0.9f, 0.6f, 0.1f}};
    // The rivals stand on a circle of radius 45 at 60, 180 and 300 degrees, the first at about x
    // 39, z 22.5. Adding 180 to the angle turns each one toward the centre.
    for (int i = 0; i < 3; ++i) {
        const float a = glm::radians(60.f + i * 120.f);
        GameObject* rival = DressedTruck("Rival", rivalColours[i], {std::sin(a) * 45.f, 0.2f, std::cos(a) * 45.f},
                                         glm::degrees(a) + 180.f, "Enemy");
        rival->SetLayerRecursively(Layers::Enemy);
        auto* ai = rival->AddComponent<pkg::vehicle::AIDriver>();
        ai->targetTag = "Player";
        ai->chaseTarget = player;
        auto* fire = rival->AddComponent<pkg::weapons::AIFireControl>();
        fire->target = player;
    }

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Only a starting place: on its first update the follow camera jumps to 10 behind and 4.2
    // above the truck, which for the player's start is y 4.4 and z -30.
    cam->transform().SetPosition({0.f, 6.f, -32.f});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60.f;
    camera->farClipPlane = 500.f;
    cam->AddComponent<DemoFollowCamera>()->target = player;
}

}  // namespace content
