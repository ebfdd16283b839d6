#pragma once
// The weapons on show: two monster trucks with roof guns and missile pods pouring fire into crates
// and barrels that break apart and come back, so tracers, muzzle flashes, smoke trails and
// explosions are all on screen at once ("crashfire --scene WeaponsDemo").
namespace content {

// Builds into the active scene (an engine and physics must be running). The camera is Camera::main().
void BuildWeaponsDemo();

}  // namespace content
