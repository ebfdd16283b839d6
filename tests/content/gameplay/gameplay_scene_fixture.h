#pragma once
// The real "GamePlay" scene, loaded headless with physics, input and a UI system on a 1280x720
// screen. The catalogue may hold no level yet, so tests that drive place their own truck.
#include "support/engine_fixture.h"
#include "support/physics_fixture.h"

#include "content/content.h"
#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/game_state_handler.h"

#include "packages/vehicle/cinematic_intro_camera.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/focus_blur.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/window/screen.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace gameplay_testing {

class GameplaySceneTest : public testing_support::EngineTest {
protected:
    static constexpr int kW = 1280, kH = 720;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(kW, kH);
        engine::Input::SetScreenSize({kW, kH}, {kW, kH});
        physics = testing_support::StartPhysics(E());
        E().AddSystem(&input);
        ui = std::make_unique<engine::UiSystem>();
        ui->SetScreenSize({kW, kH});
        E().AddSystem(ui.get());
        content::RegisterAll(E());
    }
    void TearDown() override {
        E().RemoveSystem(ui.get());
        E().RemoveSystem(&input);
        ui.reset();
        physics.reset();
        EngineTest::TearDown();
    }

    // Loads the scene (it replaces the empty one at the end of a frame) and runs its first frame.
    void Load() {
        ASSERT_TRUE(E().Scenes().LoadScene("GamePlay"));
        RunFrames(2);
        reg = GameObjectsContainer::Instance();
        state = GameStateHandler::Instance();
        gc = GameController::Instance();
        ASSERT_NE(reg, nullptr);
        ASSERT_NE(state, nullptr);
        ASSERT_NE(gc, nullptr);
    }
    // Past the 6-second intro: the HUD is up.
    void SkipIntro() { RunFor(GameController::kIntroLength + 0.2f); }

    // A wheel-less kinematic truck as the registry's player: its controller takes the inputs.
    pkg::vehicle::VehicleController* PlaceTruck() {
        // In place of the level's own truck, whose fire step would spend (and clear) the flags.
        if (engine::GameObject* spawned = reg->player.Get()) W().DestroyImmediate(spawned);
        engine::GameObject* t = engine::GameObject::Create("Truck");
        t->SetTag("Player");
        t->transform().SetPosition({0.f, 1.f, 0.f});
        t->AddComponent<engine::BoxCollider>()->SetSize({2.f, 1.f, 3.f});
        t->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* v = t->AddComponent<pkg::vehicle::VehicleController>();
        reg->player = t;
        return v;
    }

    // A widget of a panel or the HUD by its path below `root`.
    engine::Button* ButtonAt(const engine::Ref<engine::GameObject>& root, const std::string& path) {
        engine::GameObject* g = root ? root->FindChild(path) : nullptr;
        return g ? g->GetComponent<engine::Button>() : nullptr;
    }

    static bool On(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveInHierarchy(); }

    std::unique_ptr<engine::PhysicsWorld> physics;
    engine::InputSystem input;
    std::unique_ptr<engine::UiSystem> ui;
    GameObjectsContainer* reg = nullptr;
    GameStateHandler* state = nullptr;
    GameController* gc = nullptr;
};

}  // namespace gameplay_testing
