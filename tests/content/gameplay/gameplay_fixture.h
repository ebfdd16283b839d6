/*
 * Gives every test its own match world with physics, while the content database is loaded once for
 * a suite and handed out as const, so no test can alter it for the next. SetUp builds in layers:
 * the base match, physics, the templates, then the registry's prefab entries. Tests make objects
 * by template name through Spawn, and can put a Floor under them.
 */
#pragma once
// A gameplay scene in miniature with the real content: the shipped data loaded once, every truck,
// enemy and level template registered, the catalogue filled from it, and physics running.
#include "game/match/match_fixture.h"

#include "content/data/content_db.h"
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/template_names.h"
#include "content/gameplay/vehicle_build.h"

#include "support/physics_fixture.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/runtime/engine.h"

#include <filesystem>
#include <memory>

namespace content_testing {

class GameplayContentTest : public match_testing::MatchTest {
protected:
    static void SetUpTestSuite() {
        s_db = new content::ContentDb(content::LoadContent(std::filesystem::path(CF_SOURCE_DIR) / "data"));
    }
    static void TearDownTestSuite() {
        delete s_db;
        s_db = nullptr;
    }
    static const content::ContentDb& Db() { return *s_db; }

    void SetUp() override {
        MatchTest::SetUp();
        physics = testing_support::StartPhysics(E());
        content::RegisterTruckTemplates(Db());
        content::RegisterEnemyTemplates(Db());
        content::RegisterLevelTemplates(Db());
        content::RegisterFlagModeTemplates(Db());
        // These last two steps write to reg, so the base SetUp must have run before them.
        content::FillTruckAndLevelPrefabs(Db(), reg->prefabsContainer);
        reg->flagPrefab = content::templates::kFlag;
    }
    void TearDown() override {
        // Physics was started on the engine of the base fixture, so it is released before that
        // fixture is torn down.
        physics.reset();
        MatchTest::TearDown();
    }

    // A static slab with its top at y = 0.
    static engine::GameObject* Floor(float half = 100.f) {
        engine::GameObject* g = engine::GameObject::Create("Floor");
        g->SetLayer(engine::Layers::Ground);
        // The slab is 1 unit thick, so a centre at -0.5 puts its top at 0. The default half of 100
        // makes it 200 by 200.
        g->transform().SetPosition({0.f, -0.5f, 0.f});
        g->AddComponent<engine::BoxCollider>()->SetSize({2.f * half, 1.f, 2.f * half});
        return g;
    }
    engine::GameObject* Spawn(const std::string& name, const glm::vec3& at = glm::vec3(0.f), float yaw = 0.f) {
        return W().Instantiate(name, at, engine::EulerToQuat({0.f, yaw, 0.f}));
    }

    std::unique_ptr<engine::PhysicsWorld> physics;
    static inline content::ContentDb* s_db = nullptr;
};

}  // namespace content_testing
