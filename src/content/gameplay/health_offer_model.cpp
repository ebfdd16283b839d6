#include "content/gameplay/health_offer_model.h"

#include "game/world/health/offer_model_presenter.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/model.h"

#include <vector>

namespace content {

using engine::MaterialPtr;
using engine::MeshPtr;
using engine::ModelPart;

namespace {

// Case size in metres: wide, fairly tall, shallow.
constexpr glm::vec3 kCase{0.62f, 0.44f, 0.24f};

MaterialPtr Lit(glm::vec3 rgb, float gloss, glm::vec3 glow = glm::vec3(0.f)) {
    MaterialPtr m = engine::MakeLitMaterial(glm::vec4(rgb, 1.f), gloss);
    m->emission = glow;
    return m;
}

}  // namespace

engine::GameObject* BuildHealthOfferModel(engine::GameObject* parent) {
    // A touch of glow keeps it readable in the darker arenas and against the stopped scene.
    const MaterialPtr red = Lit({0.80f, 0.07f, 0.09f}, 0.65f, {0.16f, 0.01f, 0.01f});
    const MaterialPtr white = Lit({0.97f, 0.97f, 0.95f}, 0.4f, {0.30f, 0.30f, 0.30f});
    const MaterialPtr band = Lit({0.92f, 0.92f, 0.90f}, 0.5f);
    const MaterialPtr dark = Lit({0.10f, 0.10f, 0.11f}, 0.25f);
    const MaterialPtr chrome = Lit({0.78f, 0.80f, 0.84f}, 0.95f);

    const MeshPtr body = engine::Shapes::RoundedBox(kCase, 0.05f, 3);
    const MeshPtr seam = engine::Shapes::RoundedBox({kCase.x + 0.012f, 0.035f, kCase.z + 0.012f}, 0.012f, 2);
    const MeshPtr crossBar = engine::Shapes::RoundedBox({0.24f, 0.075f, 0.02f}, 0.008f, 1);
    const MeshPtr handle = engine::Shapes::Torus(0.11f, 0.024f, 24, 10);
    const MeshPtr grip = engine::Shapes::Capsule(0.03f, 0.2f, 12, 4);
    const MeshPtr latch = engine::Shapes::RoundedBox({0.06f, 0.07f, 0.03f}, 0.008f, 1);
    const MeshPtr foot = engine::Shapes::Cylinder(0.025f, 0.02f, 12);

    std::vector<ModelPart> parts;
    auto part = [&](const char* name, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos, glm::vec3 euler = {}) {
        ModelPart p;
        p.name = name;
        p.mesh = std::move(mesh);
        p.material = std::move(mat);
        p.position = pos;
        p.eulerAngles = euler;
        p.castShadows = false;  // it floats in front of the camera, not in the arena
        parts.push_back(std::move(p));
    };
    const float front = -kCase.z * 0.5f - 0.006f, back = -front;
    part("Case", body, red, {0.f, 0.f, 0.f});
    part("LidSeam", seam, band, {0.f, 0.1f, 0.f});
    // The cross on both faces, so every half turn shows one.
    part("CrossFrontH", crossBar, white, {0.f, -0.04f, front});
    part("CrossFrontV", crossBar, white, {0.f, -0.04f, front}, {0.f, 0.f, 90.f});
    part("CrossBackH", crossBar, white, {0.f, -0.04f, back});
    part("CrossBackV", crossBar, white, {0.f, -0.04f, back}, {0.f, 0.f, 90.f});
    // The handle: an upright ring half sunk into the lid, with a rubber grip across its top.
    part("Handle", handle, dark, {0.f, kCase.y * 0.5f, 0.f}, {90.f, 0.f, 0.f});
    part("Grip", grip, dark, {0.f, kCase.y * 0.5f + 0.11f, 0.f}, {0.f, 0.f, 90.f});
    part("LatchL", latch, chrome, {-0.19f, 0.1f, front - 0.01f});
    part("LatchR", latch, chrome, {0.19f, 0.1f, front - 0.01f});
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? 1.f : -1.f) * (kCase.x * 0.5f - 0.07f);
        const float z = (i < 2 ? 1.f : -1.f) * (kCase.z * 0.5f - 0.05f);
        part(i == 0 ? "FootFL" : i == 1 ? "FootFR" : i == 2 ? "FootRL" : "FootRR", foot, dark,
             {x, -kCase.y * 0.5f - 0.008f, z});
    }

    engine::GameObject* root = engine::BuildModel("HealthOfferModel", parts, parent);
    root->AddComponent<OfferModelPresenter>();
    root->SetActive(false);
    return root;
}

}  // namespace content
