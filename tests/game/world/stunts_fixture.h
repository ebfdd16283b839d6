/*
 * Gives stunt and cut-scene tests a physics scene in which the match is replaced by a recorder.
 * One component implements both interfaces the world code asks for and is registered under each,
 * so code that looks up a scene or a stunt runner reaches the same object. Stunt requests are
 * stored in order in calls, while running and com are answers a test sets beforehand. A test then
 * builds a truck, moves it into what it is testing, and checks the calls and which banners became
 * active.
 */
#pragma once
// A real truck on a ground slab, tagged as the player's in every collider, and a stand-in match
// that records the stunts it is asked for and holds the banners, the "+coins" counter and the
// boss warning the world's stunt and cut-scene code shows.
#include "game/world/match_hooks.h"
#include "game/world/pickups/pick_ups_handler.h"
#include "game/world/scene_link.h"

#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"

#include "support/physics_fixture.h"

#include "engine/core/game_object.h"
#include "engine/physics/constant_force.h"
#include "engine/ui/text.h"

#include <string>
#include <vector>

namespace stunts_testing {

// Only the labels, the counter and the boss bar are backed by real objects. The other references
// are null and the lists start empty, so code that needs more than that cannot be tested with this
// match as it stands.
class StandInMatch : public engine::Component, public WorldScene, public StuntRunner {
public:
    struct Call {
        char op;  // 'S' flat spin, 'R' barrel roll, 'F' flip
        int value;
    };
    std::vector<Call> calls;
    // Recording a stunt does not change this, so a test that needs the match to be in a stunt has
    // to set it itself.
    bool running = false;
    glm::vec3 com{0.f, -0.3f, 0.1f};
    engine::Ref<engine::GameObject> labels[4], counter, boss;

    void FlatSpin(int v) override { calls.push_back({'S', v}); }
    void BarrelRoll(int v) override { calls.push_back({'R', v}); }
    void Flip(int v) override { calls.push_back({'F', v}); }
    bool InStuntState() const override { return running; }
    glm::vec3 InitialComPosition() const override { return com; }

    const engine::Ref<engine::GameObject>& StuntLabelObject(StuntLabel l) const override {
        // The enum value is used directly as an index, so it has to stay within 0 to 3.
        return labels[static_cast<int>(l)];
    }
    const engine::Ref<engine::GameObject>& CoinsPickedUpObject() const override { return counter; }
    const engine::Ref<engine::GameObject>& BossComingBar() const override { return boss; }

    const engine::Ref<engine::GameObject>& HealthInfoObject() const override { return none; }
    const engine::Ref<engine::Text>& HealthInfoObjectText() const override { return noText; }
    const engine::Ref<engine::GameObject>& DamageInfoObject() const override { return none; }
    const engine::Ref<engine::Text>& DamageInfoObjectText() const override { return noText; }
    const engine::Ref<engine::GameObject>& HealthRecoveryButton() const override { return none; }
    const engine::Ref<engine::GameObject>& EnemiesComingBar() const override { return none; }
    const engine::Ref<engine::Text>& CoinsPickedUpObjectText() const override { return noText; }
    // Returned as a mutable reference: entries added by the code under test stay in the list for
    // the rest of the test.
    std::vector<engine::Ref<engine::GameObject>>& EnemiesCarContainer() override { return live; }
    const engine::Ref<engine::GameObject>& BoomParticle() const override { return none; }
    const engine::Ref<SoundMangerGP>& SoundManagerGp() const override { return noSound; }
    engine::AudioClip* TrainHitClip() const override { return nullptr; }
    const std::vector<std::string>& RewardsOnKill() const override { return noRewards; }

private:
    // The getters return references, so even the null answers need members that outlive the call.
    engine::Ref<engine::GameObject> none;
    engine::Ref<engine::Text> noText;
    engine::Ref<SoundMangerGP> noSound;
    std::vector<engine::Ref<engine::GameObject>> live;
    std::vector<std::string> noRewards;
};

class StuntWorldTest : public testing_support::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        using engine::GameObject;
        Ground(0.f, 200.f);
        match = GameObject::Create("Match")->AddComponent<StandInMatch>();
        for (auto& l : match->labels) {
            l = GameObject::Create("Label");
            // Everything starts hidden, so an active banner means the code under test showed it.
            l->SetActive(false);
        }
        match->counter = GameObject::Create("Counter");
        match->counter->SetActive(false);
        match->boss = GameObject::Create("BossBar");
        match->boss->SetActive(false);
        // Registered once for each interface, and only after the labels and bars exist, so a
        // lookup finds a complete match.
        SceneLink<WorldScene>::Register(match);
        SceneLink<StuntRunner>::Register(match);
    }

    // A truck at rest on the ground; with a PickUpsHandler pushing `force` unless `force` < 0.
    engine::GameObject* Truck(const glm::vec3& at, const std::string& tag, int force) {
        const pkg::vehicle::VehicleTuning tuning;
        // Places the body so that a fully hanging wheel would reach 0.2 below `at`, which starts
        // the suspension slightly compressed. With axle height 0.1, rest length 0.5 and radius 0.4
        // the lift is 0.6, and the wheel's lowest point is 0.6 + 0.1 - 0.5 - 0.4 = -0.2.
        const float lift = -tuning.axleHeight + tuning.frontWheels.suspensionRestLength + tuning.frontWheels.radius - 0.2f;
        engine::GameObject* t = pkg::vehicle::BuildTruck(tuning, at + glm::vec3(0.f, lift, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f), tag);
        Tag(t, tag);
        // Disabled so that the truck stays at rest until something switches the push on.
        t->AddComponent<engine::ConstantForce>()->SetEnabled(false);
        // A force of 0 still adds the handler; only a negative value leaves the truck without one.
        if (force >= 0) t->AddComponent<PickUpsHandler>()->_forceToAdd = force;
        return t;
    }
    static void Tag(engine::GameObject* g, const std::string& tag) {
        g->SetTag(tag);
        // Goes through all descendants, because a trigger may look at the tag of the child that
        // carries the collider.
        for (engine::Transform* c : g->transform().Children()) Tag(c->gameObject(), tag);
    }

    // Puts the truck at `where` and lets the physics see it there.
    void MoveTo(engine::GameObject* truck, const glm::vec3& where) {
        // This sets the position only. Velocity is kept, and the truck may drift from `where`
        // during the three physics steps.
        truck->transform().SetPosition(where);
        RunFrames(3, engine::Time::FixedDeltaTime());
    }

    StandInMatch* match = nullptr;
    static inline const glm::vec3 kAway{0.f, 1.f, -150.f};
};

}  // namespace stunts_testing
