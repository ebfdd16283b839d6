#pragma once
// The weapons on show: two monster trucks with roof guns and missile pods pouring fire into crates
// and barrels that break apart and come back, so tracers, muzzle flashes, smoke trails and
// explosions are all on screen at once ("crashfire --scene WeaponsDemo").
namespace engine {
class GameObject;
}
namespace pkg::weapons {
class WeaponRig;
}

namespace content {

// A roof gun (launcher 0, bullets) and a missile pod (launcher 1) on a showcase truck model.
pkg::weapons::WeaponRig* MountWeapons(engine::GameObject* truckModel);

// Builds into the active scene (an engine and physics must be running). The camera is Camera::main().
void BuildWeaponsDemo();

}  // namespace content
