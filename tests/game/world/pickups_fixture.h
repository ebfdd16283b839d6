#pragma once
// A started match with physics, the HUD pieces the pickups write, a player truck built to order
// (a kinematic body whose collider object is tagged "Player") and pickups on placements shaped as
// content makes them: placement root -> holder -> pickup (trigger, then a model with a renderer).
#include "../match/match_fixture.h"

#include "game/world/pickups/pick_ups_handler.h"

#include "support/physics_fixture.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

#include <memory>
#include <string>

namespace pickups_testing {

class PickupsTest : public match_testing::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        physics = testing_support::StartPhysics(E());
        using engine::GameObject;
        UI& ui = reg->ui;
        for (auto* o : {&ui.HealthInfoObject, &ui.DamageInfoObject}) {
            *o = GameObject::Create("Banner");
            (*o)->SetActive(false);
        }
        for (auto* t : {&ui.HealthInfoObjectText, &ui.DamageInfoObjectText, &ui.coinsPickedUpObjectText})
            *t = GameObject::Create("Label")->AddComponent<engine::Text>();
        StartMatch(LevelController::ArcadeMode);
        RunFrames(1);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        physics.reset();
        MatchTest::TearDown();
    }

    // The player truck far from everything; with a handler its four effects are inactive children.
    engine::GameObject* Truck(bool withHandler = true) {
        using engine::GameObject;
        GameObject* t = GameObject::Create("PlayerTruck");
        t->SetTag("Player");
        t->transform().SetPosition(kAway);
        t->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        GameObject* body = GameObject::Create("Body", t);
        body->SetTag("Player");
        body->AddComponent<engine::BoxCollider>()->SetSize({2.f, 1.f, 3.f});
        if (withHandler) {
            handler = t->AddComponent<PickUpsHandler>();
            for (auto* e : {&handler->healthPickUpEffect, &handler->companionPickUpEffect, &handler->oilPickUpEffect,
                            &handler->flagPickUpEffect}) {
                *e = GameObject::Create("Effect", t);
                (*e)->SetActive(false);
            }
        }
        reg->player = t;
        return t;
    }

    // Placement at `at` -> holder -> pickup carrying T and a trigger; the pickup's first child is
    // its model. Returns the pickup's object.
    template <class T>
    T* Place(const glm::vec3& at, engine::GameObject* parent = nullptr) {
        using engine::GameObject;
        GameObject* root = GameObject::Create("Placement", parent);
        root->transform().SetPosition(at);
        GameObject* holder = GameObject::Create("Holder", root);
        GameObject* pickup = GameObject::Create("PickUp", holder);
        pickup->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        GameObject* model = GameObject::Create("Model", pickup);
        model->AddComponent<engine::MeshRenderer>(engine::Shapes::Box(), engine::MakeLitMaterial(glm::vec4(1.f)));
        return pickup->AddComponent<T>();
    }

    // The truck drives into the pickup's trigger, and out again (both run physics steps).
    void DriveInto(engine::GameObject* truck, const engine::Component* pickup) {
        truck->transform().SetPosition(pickup->transform().Position());
        RunFrames(3, engine::Time::FixedDeltaTime());
    }
    void DriveOut(engine::GameObject* truck) {
        truck->transform().SetPosition(kAway);
        RunFrames(3, engine::Time::FixedDeltaTime());
    }

    // A short clip so a player's sound can be seen playing.
    static engine::AudioClip* Beep() {
        static engine::AudioClip clip("beep", engine::AudioClip::kSampleRate, 1, std::vector<float>(22050, 0.1f));
        return &clip;
    }

    static inline const glm::vec3 kAway{0.f, 1.f, -200.f};
    std::unique_ptr<engine::PhysicsWorld> physics;
    PickUpsHandler* handler = nullptr;
};

}  // namespace pickups_testing
