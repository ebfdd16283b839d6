/*
 * Assembles a headless match, steps it frame by frame and boils its state down to 64-bit hashes,
 * so two runs can be compared by a single number. The constructor goes from engine to physics,
 * then content templates, then the game objects, with the controller last. StateHash() carries on
 * from the value of PlacementHash(), so it covers everything that one does.
 */
#include "support/match_scenario.h"

#include "content/data/content_db.h"
#include "content/gameplay/gameplay_content.h"

#include "game/progress/data_container.h"
#include "game/world/damage_manager.h"
#include "game/progress/player_prefs_handler.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

#include <cstring>
#include <filesystem>

namespace testing_support {

const content::ContentDb& MatchScenario::Db() {
    // Loaded on the first call and then shared by every scenario in the process.
    static const content::ContentDb db = content::LoadContent(std::filesystem::path(CF_SOURCE_DIR) / "data");
    return db;
}

MatchScenario::MatchScenario(const MatchOptions& o) {
    engine::EngineConfig cfg;
    cfg.seed = o.seed;
    cfg.offline = true;
    m_engine = std::make_unique<engine::Engine>(cfg);
    m_physics = std::make_unique<engine::PhysicsWorld>(*m_engine);
    content::RegisterTruckTemplates(Db());
    content::RegisterEnemyTemplates(Db());
    content::RegisterLevelTemplates(Db());
    content::RegisterPickupTemplates(Db());

    using engine::GameObject;
    state = GameObject::Create("GameState")->AddComponent<GameStateHandler>();
    reg = GameObject::Create("Registry")->AddComponent<GameObjectsContainer>();
    content::FillTruckAndLevelPrefabs(Db(), reg->prefabsContainer);
    content::FillPickupPrefabs(reg->prefabsContainer);
    GameObject::Create("Wallet")->AddComponent<Data_Container>();
    // Written before the controller is added, so that it cannot start from selections left by an
    // earlier scenario.
    PlayerPrefsHandler::SetSelectedMode(o.mode);
    PlayerPrefsHandler::SetSelectedLevel(o.level);
    PlayerPrefsHandler::SetPlayerSelected(o.truck);
    gc = GameObject::Create("GameController")->AddComponent<GameController>();
}

MatchScenario::~MatchScenario() {
    // The physics world was built on the engine, so it goes first, while the engine still exists.
    m_physics.reset();
    m_engine.reset();
}

void MatchScenario::Frames(int n, float dt) {
    // No clock is read here: the simulated time depends only on n and dt, so 60 frames at the
    // default dt make one second on any machine.
    for (int i = 0; i < n; ++i) m_engine->Step(dt, dt);
}

uint64_t MatchScenario::PlacementHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // Each byte is xored in and the result multiplied, wrapping at 64 bits. Order therefore
        // counts: the same bodies visited in another order give another hash.
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (engine::Rigidbody* rb : m_engine->GetWorld().FindObjectsOfType<engine::Rigidbody>()) {
        const engine::Transform& t = rb->transform();
        const glm::vec3 p = t.Position();
        const glm::quat q = t.Rotation();
        mix(rb->gameObject()->Name().data(), rb->gameObject()->Name().size());
        // Raw float bytes are hashed, with no tolerance. Even 0.0 and -0.0 differ, as do q and -q,
        // though they are the same rotation.
        mix(&p, sizeof p);
        mix(&q, sizeof q);
    }
    return h;
}

uint64_t MatchScenario::StateHash() const {
    uint64_t h = PlacementHash();
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (DamageManager* d : m_engine->GetWorld().FindObjectsOfType<DamageManager>()) {
        mix(d->gameObject()->Name().data(), d->gameObject()->Name().size());
        mix(&d->HP, sizeof d->HP);
    }
    if (state) mix(&state->enemiesKilled, sizeof state->enemiesKilled);
    // Without a wallet nothing is mixed in, while a wallet of zero coins still mixes in its bytes,
    // so the two cases hash differently.
    if (Data_Container* wallet = Data_Container::Instance()) {
        const int coins = wallet->Coins();
        mix(&coins, sizeof coins);
    }
    return h;
}

}  // namespace testing_support
