#pragma once
// A real match in miniature, headless: an engine with physics, the shipped content's templates, the
// gameplay registry, match flags and wallet, and the gameplay controller starting the stored mode,
// level and truck. Shared by the determinism tests and the match benchmark, so the situation is
// written once. Owns its engine: build one at a time, outside an EngineTest.
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"

#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"

#include <cstdint>
#include <memory>

namespace content {
struct ContentDb;
}

namespace testing_support {

struct MatchOptions {
    uint64_t seed = 1;
    int mode = 0;   // SelectedMode
    int level = 0;  // SelectedLevel
    int truck = 0;  // PlayerSelected
};

class MatchScenario {
public:
    explicit MatchScenario(const MatchOptions& options);
    ~MatchScenario();
    MatchScenario(const MatchScenario&) = delete;
    MatchScenario& operator=(const MatchScenario&) = delete;

    // The shipped data, loaded once per process.
    static const content::ContentDb& Db();

    engine::Engine& E() { return *m_engine; }
    void Frames(int n, float dt = 1.f / 60.f);

    // Every body's exact pose (bit patterns), in hierarchy order: equal only for equal runs.
    uint64_t PlacementHash() const;
    // The placements plus every vehicle's health, the kill count and the wallet: the whole state a
    // run's outcome is made of.
    uint64_t StateHash() const;

    GameObjectsContainer* reg = nullptr;
    GameStateHandler* state = nullptr;
    GameController* gc = nullptr;

private:
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<engine::PhysicsWorld> m_physics;
};

}  // namespace testing_support
