// The gameplay scene's 3D set pieces: sky, sun, the chase and intro cameras, the end stage with
// its celebrating driver, the registry's effect objects and the pickup sound source.
#include "content/gameplay/gameplay_stage.h"

#include "game/match/game_objects_container.h"
#include "game/match/hud/celebration_pose.h"
#include "game/world/chase_camera_rig.h"
#include "game/world/tps_monster_truck_camera.h"

#include "packages/vehicle/cinematic_intro_camera.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/focus_blur.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/particle_presets.h"
#include "engine/render/particle_system.h"
#include "engine/render/sky.h"
#include "engine/ui/animator.h"

using namespace engine;

namespace content {

namespace {

GameObject* Part(const char* name, GameObject* parent, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(pos);
    g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return g;
}

// A driver in overalls and a helmet; arms pivot at the shoulders.
GameObject* Driver(GameObject* parent) {
    GameObject* root = GameObject::Create("endPlayer", parent);
    auto suit = MakeLitMaterial(glm::vec4(0.86f, 0.16f, 0.10f, 1.f), 0.35f);
    auto dark = MakeLitMaterial(glm::vec4(0.12f, 0.13f, 0.16f, 1.f), 0.2f);
    auto skin = MakeLitMaterial(glm::vec4(0.93f, 0.74f, 0.58f, 1.f), 0.1f);
    auto helmet = MakeLitMaterial(glm::vec4(0.98f, 0.78f, 0.16f, 1.f), 0.8f);
    GameObject* body = GameObject::Create("Body", root);
    for (float x : {-0.14f, 0.14f}) Part("Leg", body, Shapes::Capsule(0.11f, 0.85f), dark, {x, 0.45f, 0.f});
    Part("Torso", body, Shapes::RoundedBox({0.56f, 0.66f, 0.32f}, 0.1f), suit, {0.f, 1.18f, 0.f});
    Part("Head", body, Shapes::Sphere(0.17f), skin, {0.f, 1.66f, 0.f});
    Part("Helmet", body, Shapes::Sphere(0.2f), helmet, {0.f, 1.72f, 0.03f});
    Part("Visor", body, Shapes::RoundedBox({0.26f, 0.1f, 0.08f}, 0.03f), dark, {0.f, 1.68f, -0.17f});
    auto* pose = root->AddComponent<CelebrationPose>();
    pose->body = body;
    for (float side : {-1.f, 1.f}) {
        GameObject* arm = GameObject::Create(side < 0 ? "LeftArm" : "RightArm", body);
        arm->transform().SetLocalPosition({side * 0.34f, 1.44f, 0.f});
        Part("Sleeve", arm, Shapes::Capsule(0.08f, 0.62f), suit, {0.f, -0.3f, 0.f});
        Part("Glove", arm, Shapes::Sphere(0.09f), dark, {0.f, -0.62f, 0.f});
        (side < 0 ? pose->leftArm : pose->rightArm) = arm;
    }
    root->AddComponent<Animator>()->SetInteger("state", 0);
    return root;
}

GameObject* Effect(const char* name, ParticleSettings s, GameObject* parent, glm::vec3 local) {
    // Kept for the next play: the presets' one-shot bursts would otherwise remove their object.
    s.playOnAwake = false;
    s.looping = false;
    s.destroyWhenDone = false;
    ParticleSystem* p = SpawnParticles(s, local, parent, name);
    p->transform().SetLocalPosition(local);
    return p->gameObject();
}

}  // namespace

void BuildGameplayStage(GameObjectsContainer& reg) {
    // Sky and light. The controller turns the sky; the environment shows when it starts.
    RenderSettings& rs = RenderSettings::Get();
    rs = RenderSettings{};
    SkyOptions sky;
    sky.mountains = {0.38f, 0.36f, 0.44f};
    sky.mountainHeight = 5.f;
    reg.skyboxMat = MakeSkyMaterial(sky);
    rs.skybox = reg.skyboxMat;
    rs.fogColor = sky.horizon;
    rs.fogDensity = 0.004f;
    GameObject* env = GameObject::Create("Environment");
    GameObject* sun = GameObject::Create("Sun", env);
    sun->transform().SetEulerAngles({50.f, 35.f, 0.f});
    sun->AddComponent<Light>()->intensity = 1.05f;
    env->SetActive(false);
    reg.envObj = env;

    ChaseCameraRig rig = BuildChaseCameraRig(nullptr, "ChaseCamera");
    rig.cam->fieldOfView = 60.f;
    rig.cam->farClipPlane = 600.f;
    reg.chaseCamera = rig.chase;
    reg.mainCamera = rig.cam;
    reg.cameraBlur = rig.blur;

    // The intro draws over the chase camera while it runs.
    GameObject* intro = GameObject::Create("IntroCamera");
    auto* introCam = intro->AddComponent<Camera>();
    introCam->depth = 1.f;
    introCam->fieldOfView = 55.f;
    introCam->farClipPlane = 600.f;
    reg.cinematicCamera = intro->AddComponent<pkg::vehicle::CinematicIntroCamera>();
    intro->SetActive(false);

    // The end stage, near the arena centre: the truck turned three-quarters to the camera, the
    // driver cheering beside it.
    GameObject* stage = GameObject::Create("EndStage");
    reg.vehicleEndPos = {{0.f, 0.8f, 6.f}, EulerToQuat({0.f, 150.f, 0.f})};
    const glm::vec3 camPos{0.8f, 2.5f, -3.5f};
    reg.cameraEndPos = {camPos, LookRotation(glm::vec3(0.9f, 1.1f, 6.f) - camPos)};
    GameObject* driver = Driver(stage);
    driver->transform().SetPosition({2.9f, 0.f, 4.6f});
    driver->transform().SetEulerAngles({0.f, 200.f, 0.f});
    driver->SetActive(false);
    reg.endPlayer = driver;

    // Kill and pickup bursts play a few metres in front of the chase camera, where they are seen.
    GameObject* view = rig.camera;
    reg.boomParticle = Effect("boomParticle", ParticlePresets::Explosion(), view, {0.f, -0.5f, 7.f});
    reg.particleMoneyOnKill = Effect("particleMoneyOnKill", ParticlePresets::MoneyBurst(), view, {0.f, -1.f, 5.f});
    reg.particleMoneyUpwords = Effect("particleMoneyUpwords", ParticlePresets::MoneyBurst(), view, {0.f, -1.4f, 4.f});
    reg.particleMoneyUpwords->SetActive(false);
    reg.particleRewardOnHealthPickUp = Effect("particleRewardOnHealthPickUp", ParticlePresets::Sparks(), view, {0.f, -1.f, 5.f});
    reg.particleRewardOnMoneyBriefcasePickUp =
        Effect("particleRewardOnMoneyBriefcasePickUp", ParticlePresets::MoneyBurst(), view, {0.f, -1.f, 5.f});

    GameObject* audio = GameObject::Create("PickUpAudio");
    reg.pickUpAudioSource = audio->AddComponent<AudioSource>();
}

}  // namespace content
