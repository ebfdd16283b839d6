#pragma once
// A player truck's look built from its data: the body parts merged into three meshes (glossy,
// matte, glowing) coloured from a small palette texture, and four wheels. Meshes and materials are
// made once per truck and shared by every model of it, so a model costs a handful of draw calls.
//
//   <name>              root at the chassis centre (where the vehicle's root sits)
//     Body              glossy parts (paint, glass, metal, rims, accents)
//       Matte           tyres' rubber and trim
//       Glow            lights and neon, unlit
//     WheelFL/FR/RL/RR  at the axle ends, axis along X; tyre, with a child "Rim"
#include "content/data/truck_def.h"

#include <string>

namespace engine {
class GameObject;
}

namespace content {

engine::GameObject* BuildTruckModel(const TruckDef& def, engine::GameObject* parent = nullptr,
                                    const std::string& name = "Model");

// Height of the root above flat ground when the tyres rest on it.
float TruckRideHeight(const TruckDef& def);

}  // namespace content
