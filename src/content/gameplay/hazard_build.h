#pragma once
// A level's hazards and breakables from its data: shuttle trains on their tracks, windows, pools of
// breakable props and crusher pads; and the templates they share (the prop burst, the rocket).
#include "content/data/level_def.h"

namespace engine {
class GameObject;
}

namespace content {

struct EnvironmentLook;

inline const char* const kPropBurstTemplate = "hazards.PropBurst";
inline const char* const kRocketTemplate = "hazards.Rocket";
inline const char* const kRocketBlastTemplate = "hazards.RocketBlast";

// Under `parent` ("Hazards"); nothing when the level has none.
void BuildHazards(const HazardsDef& hazards, const EnvironmentLook& look, engine::GameObject* parent);
void RegisterHazardTemplates();

}  // namespace content
