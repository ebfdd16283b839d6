// The automation interface's cost: the check the frame loop makes when nobody is attached, and
// queries over a full match: the real "GamePlay" scene of career level 10, HUD, panels and all,
// past its intro with the enemies out.
#include "support/engine_fixture.h"
#include "support/physics_fixture.h"

#include "content/content.h"

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

struct FullMatch {
    std::unique_ptr<engine::Engine> e;
    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::InputSystem input;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::automation::Automation> automation;
    size_t objects = 0;

    FullMatch() {
        e = std::make_unique<engine::Engine>(engine::EngineConfig{});
        engine::Screen::SetSize(1280, 720);
        engine::Input::SetScreenSize({1280, 720}, {1280, 720});
        physics = testing_support::StartPhysics(*e);
        e->AddSystem(&input);
        ui = std::make_unique<engine::UiSystem>();
        e->AddSystem(ui.get());
        content::RegisterAll(*e);
        e->GetStore().SetInt("PrivacyPolicy", 1);
        e->GetStore().SetInt("SelectedMode", 0);
        e->GetStore().SetInt("SelectedLevel", 10);
        e->Scenes().LoadScene("GamePlay");
        for (int i = 0; i < 60 * 10; ++i) e->Step(1.f / 60.f);  // past the intro, enemies out
        engine::automation::AutomationConfig c;
        c.useStdin = false;
        automation = std::make_unique<engine::automation::Automation>(*e, c);
        std::function<void(engine::GameObject*)> count = [&](engine::GameObject* g) {
            ++objects;
            for (engine::Transform* t : g->transform().Children()) count(t->gameObject());
        };
        for (engine::Scene* s : {e->Scenes().ActiveScene(), e->Scenes().PersistentScene()})
            for (engine::GameObject* g : s->RootObjects()) count(g);
    }
    ~FullMatch() {
        automation.reset();
        e->GetWorld().DestroySceneObjects(e->Scenes().ActiveScene());
        e->GetWorld().DestroySceneObjects(e->Scenes().PersistentScene());
        e->RemoveSystem(ui.get());
        e->RemoveSystem(&input);
        ui.reset();
        physics.reset();
        e.reset();
    }
};

FullMatch& Match() {
    static FullMatch m;
    return m;
}

void Query(benchmark::State& state, const std::string& line) {
    FullMatch& m = Match();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string answer = m.automation->HandleLine(line);
        bytes = answer.size();
        benchmark::DoNotOptimize(answer.data());
    }
    state.counters["objects_in_scene"] = static_cast<double>(m.objects);
    state.counters["answer_bytes"] = static_cast<double>(bytes);
}

// Every object is visited and compared; one match described.
void BM_AutomationFindByNameInMatch(benchmark::State& s) { Query(s, R"({"cmd":"find","name":"nextButton_LC"})"); }
BENCHMARK(BM_AutomationFindByNameInMatch)->Unit(benchmark::kMicrosecond);

// The worst case: nearly every object carries the default tag, so about a thousand are described.
void BM_AutomationFindByTagInMatch(benchmark::State& s) { Query(s, R"({"cmd":"find","tag":"Untagged"})"); }
BENCHMARK(BM_AutomationFindByTagInMatch)->Unit(benchmark::kMillisecond);

void BM_AutomationFindByPathInMatch(benchmark::State& s) {
    Query(s, R"({"cmd":"find","path":"PanelsCanvas/gameWinPanel/Card/nextButton_LC"})");
}
BENCHMARK(BM_AutomationFindByPathInMatch)->Unit(benchmark::kMicrosecond);

void BM_AutomationTreeOfMatch(benchmark::State& s) { Query(s, R"({"cmd":"tree"})"); }
BENCHMARK(BM_AutomationTreeOfMatch)->Unit(benchmark::kMillisecond);

// What the frame loop pays per frame with nobody attached.
void BM_AutomationIdleCheck(benchmark::State& state) {
    FullMatch& m = Match();
    for (auto _ : state) benchmark::DoNotOptimize(m.automation->Wanted());
}
BENCHMARK(BM_AutomationIdleCheck);

}  // namespace
