#pragma once
// A small playable arena for the vehicle and weapon packages: drive a monster truck with the
// keyboard or a gamepad against AI trucks, over ramps and into crates.
namespace content {

// Builds into the scene being made (an engine with physics must be running when it wakes).
void BuildDriveDemo();

}  // namespace content
