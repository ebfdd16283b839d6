#pragma once
// What a level adds to its arena for the stunts and the cinematic cameras: the trigger over each
// stunt ramp's lip, the one-shot spin triggers, and a cut-scene spot at every enemy group.
#include "content/data/level_def.h"

#include <vector>

namespace engine {
class GameObject;
}
class AIGroup;

namespace content {

// Trigger box over the lip of a stunt ramp, in the ramp's own space (origin at the wedge's centre).
struct RampLip {
    glm::vec3 center{0.f};
    glm::vec3 size{0.f};
};
RampLip RampLipOf(const RampDef& ramp);

// Under `parent`: "StuntTriggers" (one PerformStuntInstance per stunt ramp, one StuntPerformer per
// spin trigger) and "CutScenes" (a CutSceneCameraInit with its viewpoint at each group, waking it).
void BuildLevelStunts(const LevelDef& level, engine::GameObject* parent);
// Under `parent`: "FallCatch", a trigger round and under the arena that puts the player's truck back
// at `spawn` (Respawn) if it ever falls off the ground; only the truck sets it off.
void BuildFallCatch(const LevelDef& level, const glm::vec3& spawn, engine::GameObject* parent);
void BuildCutSceneSpots(const LevelDef& level, const std::vector<AIGroup*>& groups, engine::GameObject* parent);

}  // namespace content
