// The registry's player lookups: empty without a player, filled from the spawned truck, refilled
// after the truck is replaced.
#include "support/engine_fixture.h"

#include "game/match/game_objects_container.h"

#include "packages/vehicle/vehicle_controller.h"
#include "packages/weapons/weapon_rig.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

using namespace engine;
using testing_support::EngineTest;

// Walks the registry through three states: no player, a first truck, and a second one after the
// first is destroyed. Expected components are looked up on the truck itself, so the registry's
// answers are compared with an independent search.
TEST_F(EngineTest, RegistryPlayerAccessorsFollowThePlayer) {
    auto* reg = GameObject::Create("Registry")->AddComponent<GameObjectsContainer>();
    RunFrames(1);
    ASSERT_EQ(GameObjectsContainer::Instance(), reg);
    EXPECT_EQ(reg->Player_VehicleController_Component(), nullptr);
    EXPECT_EQ(reg->Player_RigidBody_Component(), nullptr);
    EXPECT_EQ(reg->Player_WeaponRig_Component(), nullptr);

    auto makeTruck = [] {
        GameObject* t = GameObject::Create("Truck");
        t->AddComponent<Rigidbody>()->SetIsKinematic(true);
        t->AddComponent<pkg::vehicle::VehicleController>();
        GameObject* guns = GameObject::Create("Guns", t);
        guns->SetActive(false);  // a hidden gun still belongs to the truck
        guns->AddComponent<pkg::weapons::WeaponRig>();
        return t;
    };
    GameObject* first = makeTruck();
    reg->player = first;
    EXPECT_EQ(reg->Player_VehicleController_Component(), first->GetComponent<pkg::vehicle::VehicleController>());
    EXPECT_EQ(reg->Player_RigidBody_Component(), first->GetComponent<Rigidbody>());
    // The true argument makes the search include inactive objects; without it the hidden gun's rig
    // would not be found on the expected side.
    EXPECT_EQ(reg->Player_WeaponRig_Component(), first->GetComponentInChildren<pkg::weapons::WeaponRig>(true));

    // The frame lets the destruction take effect before a replacement is made, so the registry's
    // remembered components belong to a truck that is gone.
    Destroy(first);
    RunFrames(1);
    GameObject* second = makeTruck();
    reg->player = second;
    // The two trucks have the same parts, so comparing with the second one's own component is what
    // exposes a stale answer.
    EXPECT_EQ(reg->Player_VehicleController_Component(), second->GetComponent<pkg::vehicle::VehicleController>())
        << "a destroyed truck's cache is refilled from the new player";
    EXPECT_EQ(reg->Player_WeaponRig_Component(), second->GetComponentInChildren<pkg::weapons::WeaponRig>(true));
}
